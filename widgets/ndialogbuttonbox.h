#pragma once
// Light blue flat dialog buttons; the OK button 80 x 20 and flat. Its text is the translated
// "OK" (context "QDialogButtonBox"), set when the window applies its texts under its
// LanguageScope: a paint runs without a translator. GUI thread only.

#include <QDialogButtonBox>

class LanguageScope;

class NDialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT
public:
    explicit NDialogButtonBox(QWidget *parent = nullptr);

    // Translates "OK" with the caller's translator and keeps it for the OK button.
    void applyOkText(const LanguageScope &language);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void restyleOk();

    QString okText; // empty until a window applied its texts
};

// The OK texts of the window's own styled button boxes (not those of windows it holds).
void applyButtonBoxTexts(const LanguageScope &language, QWidget *window);
