#pragma once
// How a window re-applies its form's texts under the LanguageScope of the function that writes
// them (windowkit/windowsupport.h): the form's own texts, then the OK texts of its styled button
// boxes, which the form leaves to Qt. GUI thread.

#include "widgets/ndialogbuttonbox.h"
#include "windowkit/windowsupport.h"

// False when the language's translation did not load: the texts stay as they are.
template <class Form, class Window>
bool applyFormTexts(const LanguageScope &language, Form &form, Window *window)
{
    if (!language.loaded())
        return false;
    form.retranslateUi(window);
    applyButtonBoxTexts(language, window);
    return true;
}
