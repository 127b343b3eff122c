// The editor's side of the zoom.

#include "MORVAEditor.h"

// Each of these calls the zoom object unchanged; setScaleFactor is where the host's scale comes
// in, and it goes to setHostScale.
void MORVAEditor::setUiScale (float scale, bool save, bool snap) { zoom.setUiScale (scale, save, snap); }
void MORVAEditor::applyScaleTransform() { zoom.applyScaleTransform(); }
void MORVAEditor::updateSizeLimits() { zoom.updateSizeLimits(); }
void MORVAEditor::setScaleFactor (float newScale) { zoom.setHostScale (newScale); }
void MORVAEditor::placeInShell() { zoom.placeInShell(); }
void MORVAEditor::rememberHostScale (float factor) { zoom.rememberHostScale (factor); }
