// The tutorial's demonstrations: what the editor moves by itself while a unit is explained.

#include "MORVAEditor.h"

void MORVAEditor::endTutorialDemoIfGone() {}
void MORVAEditor::tickDemoLamps() {}
void MORVAEditor::tickDemoMoves() {}
bool MORVAEditor::applyDemoMeters() { return false; }
void MORVAEditor::tickDemoDisplays() {}
