/*
 * Runs the program's two font dialogs, each behind a handler kept in a function-local static; a
 * non-empty handler answers instead of any dialog. runFontDialog otherwise shows Qt's non-native
 * QFontDialog. runFontChoiceDialog builds FontChoiceDialog, with face, style and size lists,
 * strike-out, underline, a colour list and a live sample. The dialog copies the request into its
 * controls once. Any change to a control recomputes choice() to repaint the sample, and OK returns
 * that same choice().
 */
#include "platform/forms/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace forms {
namespace {

// Both handlers start empty, so the real dialogs run until a test installs one.
FontDialogHandler& installedHandler() {
    static FontDialogHandler handler;
    return handler;
}

FontChoiceHandler& installedChoiceHandler() {
    static FontChoiceHandler handler;
    return handler;
}

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The sixteen colours of the basic palette, in its order.
constexpr std::array<NamedColor, 16> BasicColors = {{
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},
    {"Lime", 0x00FF00},
    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF},
}};

// These values follow the order of the style list and add up: Bold (2) plus Italic (1) is
// BoldItalic (3). The constructor relies on this to pick the starting entry, and choice() to read
// it back.
enum Style { Regular, Italic, Bold, BoldItalic };

// The icon beside each entry of the colour list: a 16 by 12 pixmap filled with the colour.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The controls are named so that tests can drive the real dialog.
class FontChoiceDialog : public QDialog {
public:
    explicit FontChoiceDialog(const FontChoiceRequest& request) : QDialog(request.owner) {
        setWindowTitle(request.title.isEmpty() ? QStringLiteral("Font") : request.title);
        auto* grid = new QGridLayout;
        fontName_ = addList(grid, 0, "&Font:", "FontName");
        fontStyle_ = addList(grid, 1, "Font st&yle:", "FontStyle");
        fontSize_ = addList(grid, 2, "&Size:", "FontSize");

        QStringList families = QFontDatabase::families();
        const QString initialFamily = request.initial.family();
        // A face the system lacks (a document from elsewhere) stays chosen as it is named.
        if (!families.contains(initialFamily))
            families << initialFamily;
        // Sorting comes after the missing face is appended, so that face sits in alphabetical
        // order with the others.
        families.sort(Qt::CaseInsensitive);
        fontName_->addItems(families);
        fontName_->setCurrentText(initialFamily);
        fontStyle_->addItems({"Regular", "Italic", "Bold", "Bold Italic"});
        // For example, a bold italic starting font gives 2 + 1 = 3, the "Bold Italic" entry.
        fontStyle_->setCurrentIndex((request.initial.bold() ? Bold : Regular) +
                                    (request.initial.italic() ? Italic : Regular));
        // There is one entry per whole point from smallestSize to largestSize. Each entry carries
        // its size as data, which is what choice() reads.
        for (int size = request.smallestSize; size <= request.largestSize; ++size)
            fontSize_->addItem(QString::number(size), size);
        // With sizes 8 to 72, a starting size of 6 selects "8" and 100 selects "72". A pixel-sized
        // font, whose pointSize() is -1, starts at the smallest size.
        fontSize_->setCurrentText(QString::number(
            std::clamp(request.initial.pointSize(), request.smallestSize, request.largestSize)));

        auto* effects = new QGroupBox("Effects");
        auto* effectsLayout = new QGridLayout(effects);
        strikeOut_ = new QCheckBox("Stri&keout");
        strikeOut_->setObjectName("StrikeOut");
        strikeOut_->setChecked(request.initial.strikeOut());
        underline_ = new QCheckBox("&Underline");
        underline_->setObjectName("Underline");
        underline_->setChecked(request.initial.underline());
        color_ = new QComboBox;
        color_->setObjectName("FontColor");
        for (const NamedColor& basic : BasicColors)
            color_->addItem(swatch(QColor(basic.rgb)), basic.name, QColor(basic.rgb));
        // A starting colour that is not in the basic palette gets an added "Custom" entry.
        // Pressing OK without touching the list then returns that colour unchanged.
        int colorIndex = color_->findData(request.color);
        if (colorIndex < 0) {
            color_->addItem(swatch(request.color), "Custom", request.color);
            colorIndex = color_->count() - 1;
        }
        color_->setCurrentIndex(colorIndex);
        auto* colorLabel = new QLabel("&Color:");
        colorLabel->setBuddy(color_);
        effectsLayout->addWidget(strikeOut_, 0, 0, 1, 2);
        effectsLayout->addWidget(underline_, 1, 0, 1, 2);
        effectsLayout->addWidget(colorLabel, 2, 0);
        effectsLayout->addWidget(color_, 2, 1);

        auto* sampleBox = new QGroupBox("Sample");
        auto* sampleLayout = new QVBoxLayout(sampleBox);
        sample_ = new QLabel("AaBbYyZz");
        sample_->setObjectName("Sample");
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setMinimumSize(160, 48);
        sampleLayout->addWidget(sample_);
        // Rows 0 and 1 hold the three captions and lists. Effects spans the face and style columns
        // of row 2, and the sample sits under the size list.
        grid->addWidget(effects, 2, 0, 1, 2);
        grid->addWidget(sampleBox, 2, 2);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addWidget(buttons);

        // Every control change repaints the sample. The direct call afterwards shows the starting
        // values before any change happens.
        for (QComboBox* box : {fontName_, fontStyle_, fontSize_, color_})
            connect(box, &QComboBox::currentIndexChanged, this, [this] { showSample(); });
        for (QCheckBox* box : {strikeOut_, underline_})
            connect(box, &QCheckBox::toggled, this, [this] { showSample(); });
        showSample();
    }

    // The font is built afresh from the controls each time: the face from the list text, the size
    // from the size entry's data, and bold and italic from the style index.
    FontChoice choice() const {
        QFont font(fontName_->currentText());
        font.setPointSize(fontSize_->currentData().toInt());
        const int style = fontStyle_->currentIndex();
        font.setBold(style == Bold || style == BoldItalic);
        font.setItalic(style == Italic || style == BoldItalic);
        font.setUnderline(underline_->isChecked());
        font.setStrikeOut(strikeOut_->isChecked());
        return {font, color_->currentData().value<QColor>()};
    }

private:
    // Puts the caption in row 0 and the list in row 1 of the given column. The caption's buddy
    // makes its mnemonic focus the list.
    QComboBox* addList(QGridLayout* grid, int column, const QString& caption, const char* name) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        auto* label = new QLabel(caption);
        label->setBuddy(box);
        grid->addWidget(label, 0, column);
        grid->addWidget(box, 1, column);
        return box;
    }

    // The font is applied through setFont and the colour through the palette's WindowText role.
    void showSample() {
        const FontChoice chosen = choice();
        sample_->setFont(chosen.font);
        QPalette palette = sample_->palette();
        palette.setColor(QPalette::WindowText, chosen.color);
        sample_->setPalette(palette);
    }

    QComboBox* fontName_ = nullptr;
    QComboBox* fontStyle_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* color_ = nullptr;
    QLabel* sample_ = nullptr;
};

} // namespace

std::optional<QFont> runFontDialog(const FontDialogRequest& request) {
    if (const FontDialogHandler& handler = installedHandler())
        return handler(request);
    QFontDialog dialog(request.initial, request.owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's own title stays unless the request names one.
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

void setFontDialogHandler(FontDialogHandler handler) {
    installedHandler() = std::move(handler);
}

std::optional<FontChoice> runFontChoiceDialog(const FontChoiceRequest& request) {
    if (const FontChoiceHandler& handler = installedChoiceHandler())
        return handler(request);
    // The dialog is built from the request on each call, so nothing carries over between runs.
    FontChoiceDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void setFontChoiceHandler(FontChoiceHandler handler) {
    installedChoiceHandler() = std::move(handler);
}

} // namespace forms
