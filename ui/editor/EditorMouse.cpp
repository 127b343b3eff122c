// The painted surface under the mouse.

#include "MORVAEditor.h"

void MORVAEditor::mouseMove (const juce::MouseEvent&) {}
void MORVAEditor::mouseExit (const juce::MouseEvent&) {}
void MORVAEditor::mouseDown (const juce::MouseEvent&) {}
void MORVAEditor::mouseDrag (const juce::MouseEvent&) {}
void MORVAEditor::mouseUp (const juce::MouseEvent&) {}
void MORVAEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
