/*
 * Widens only when the text needs it: with a field of 200 and a text of 210, the field becomes 230
 * and the group box and window grow by 10.
 */
#include "deviceinfo/lamplistlayout.h"

namespace {
const int FIELD_MARGIN = 20;
}

LampListLayout lampListLayout(int designedField, int designedGroup, int minimumWindow,
                              int textWidth)
{
    if (designedField >= textWidth + FIELD_MARGIN)
        return {designedField, designedGroup, minimumWindow};
    const int excess = textWidth - designedField;
    return {textWidth + FIELD_MARGIN, designedGroup + excess, minimumWindow + excess};
}
