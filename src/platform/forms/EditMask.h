#pragma once

// Edit masks in the design's mask language, translated to Qt's input masks in this one place.
//
// A design mask is "picture;keep;blank". In the picture "0" is a required digit and "9" an
// optional one (the reverse of Qt's), "#" an optional digit or sign, "L"/"l" a required/optional
// letter, "A"/"a" a required/optional letter or digit, "C"/"c" a required/optional character of
// any kind, ">" and "<" capitals and small letters from there on and "<>" neither, "\" makes the
// next character literal, "/" is the date separator, ":" the time separator, "_" a space and "!"
// asks for optional places as leading blanks (Qt has no such mode; it is dropped). Every other
// character is literal. "keep" is "1" (the default) when the literal characters belong to the
// text, "0" when they do not; "blank" is the character an empty place shows ("_" by default).

#include <QLineEdit>
#include <QString>

#include <vector>

namespace forms {

struct EditMask {
    QString inputMask; // for QLineEdit::setInputMask, its blank character included
    bool keepLiterals = true;
    QChar blank = u'_';
    std::vector<bool> literal; // per place of the shown text: a literal, not an input place
};

EditMask translateEditMask(const QString& designMask, QChar dateSeparator,
                           QChar timeSeparator = u':');

// The text under the mask as the design's masked boxes give it: an empty place is a space, and
// literal characters are kept or dropped as the mask says.
QString maskedText(const QString& displayText, const EditMask& mask);

// A line edit that takes a design mask.
class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    // Applies the mask to an emptied box.
    void setEditMask(const QString& designMask, QChar dateSeparator);
    QString maskedText() const;

private:
    EditMask mask_;
};

} // namespace forms
