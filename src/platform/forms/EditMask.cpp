/*
 * Translates a mask written in the design's mask language into a Qt input mask, and turns a masked
 * box's shown text back into the text the design expects. translateEditMask reads the keep and
 * blank fields first. It then walks the picture through Translation, which grows the Qt mask and
 * the per-place literal vector in step. maskedText later indexes that vector by position in the
 * shown text. MaskEdit keeps the translated EditMask so that its maskedText can apply the same
 * vector.
 */
#include "platform/forms/EditMask.h"

namespace forms {

namespace {

// Characters with a meaning in Qt's input masks; as literals they are escaped.
bool qtMaskCharacter(QChar c) {
    static const QString meta = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    return meta.contains(c);
}

// The Qt place for a design place, or a null character when the design character is literal.
QChar qtPlace(QChar c) {
    switch (c.unicode()) {
    case u'0':
        return u'9';
    case u'9':
        return u'0';
    case u'#':
        return u'#';
    case u'L':
        return u'A';
    case u'l':
        return u'a';
    case u'A':
        return u'N';
    case u'a':
        return u'n';
    case u'C':
        return u'X';
    case u'c':
        return u'x';
    default:
        return {};
    }
}

// Case markers go only into qt and never into literal, because they take no place in the shown
// text; this keeps literal aligned with displayText positions.
struct Translation {
    EditMask mask;
    QString qt;

    void literal(QChar c) {
        if (qtMaskCharacter(c))
            qt += u'\\';
        qt += c;
        mask.literal.push_back(true);
    }
    void place(QChar c) {
        qt += c;
        mask.literal.push_back(false);
    }
};

} // namespace

EditMask translateEditMask(const QString& designMask, QChar dateSeparator, QChar timeSeparator) {
    const QStringList fields = designMask.split(u';');
    const QString picture = fields.value(0);
    Translation result;
    // Only a keep field of "0" (spaces ignored) drops literals; any other value, or no field,
    // keeps the default of true.
    if (fields.size() > 1 && fields[1].trimmed() == u"0")
        result.mask.keepLiterals = false;
    if (fields.size() > 2 && !fields[2].isEmpty())
        result.mask.blank = fields[2].front();

    for (qsizetype at = 0; at < picture.size(); ++at) {
        const QChar c = picture[at];
        // A trailing backslash with nothing after it adds nothing.
        if (c == u'\\') {
            if (at + 1 < picture.size())
                result.literal(picture[++at]);
        } else if (c == u'<' && at + 1 < picture.size() && picture[at + 1] == u'>') {
            result.qt += u'!';
            ++at;
        } else if (c == u'>' || c == u'<') {
            result.qt += c;
        } else if (c == u'!') {
            continue;
        } else if (c == u'/') {
            result.literal(dateSeparator);
        } else if (c == u':') {
            result.literal(timeSeparator);
        } else if (c == u'_') {
            result.literal(u' ');
        } else if (const QChar qt = qtPlace(c); !qt.isNull()) {
            result.place(qt);
        } else {
            // For example, "(000) 000-0000" gives the Qt mask "(999) 999-9999;_" with literal
            // flags true for "(", ")", the space and "-".
            result.literal(c);
        }
    }
    // An empty picture leaves inputMask empty, and maskedText then returns the shown text
    // unchanged.
    if (!result.qt.isEmpty())
        result.mask.inputMask = result.qt + u';' + result.mask.blank;
    return result.mask;
}

QString maskedText(const QString& displayText, const EditMask& mask) {
    if (mask.inputMask.isEmpty())
        return displayText;
    QString text;
    text.reserve(displayText.size());
    for (qsizetype at = 0; at < displayText.size(); ++at) {
        // Positions past the literal vector count as input places.
        const bool isLiteral = static_cast<std::size_t>(at) < mask.literal.size() &&
                               mask.literal[static_cast<std::size_t>(at)];
        if (isLiteral) {
            if (mask.keepLiterals)
                text += displayText[at];
        } else {
            // Worked through with the phone mask above, keep "0" and the shown text "(12_)
            // 456-7890", the result is "12 4567890".
            text += displayText[at] == mask.blank ? QChar(u' ') : displayText[at];
        }
    }
    return text;
}

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::setEditMask(const QString& designMask, QChar dateSeparator) {
    // The time separator is left at its default of ':'.
    mask_ = translateEditMask(designMask, dateSeparator);
    setInputMask(mask_.inputMask);
    clear();
}

QString MaskEdit::maskedText() const {
    return forms::maskedText(displayText(), mask_);
}

} // namespace forms
