#pragma once
// Widths of the product information window's X lamp-list field, its group box and the window
// for a lamp-list text of a given width. Always from the designed widths, so a run of long texts
// does not add up. GUI thread.

struct LampListLayout
{
    int fieldWidth = 0;
    int groupWidth = 0;
    int windowWidth = 0;
};

// `designedField` and `designedGroup` are the form's widths of the field and its group box,
// `minimumWindow` the window's minimum width, `textWidth` the text's bounding width in the
// field's font. A text that does not fit with 20 pixels to spare widens the field to the text
// plus 20, and the group box and the window by the text's excess over the designed field;
// otherwise all three take their designed widths.
LampListLayout lampListLayout(int designedField, int designedGroup, int minimumWindow,
                              int textWidth);
