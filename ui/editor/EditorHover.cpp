// Hover help over the rack and the title logo's credits call-out.

#include "MORVAEditor.h"

void MORVAEditor::updateLogoHover() {}
void MORVAEditor::tickHoverTiming() {}
