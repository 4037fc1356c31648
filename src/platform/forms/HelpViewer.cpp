/*
 * Shows an HTML help file in a single non-modal window, or passes the request to an installed
 * handler instead. openHelp reads the file within a size limit, then keeps the open window if it
 * belongs to the same top-level window and otherwise replaces it. It then loads the HTML, brings
 * the window forward and moves to the keyword. findHelpAnchor maps a keyword to an anchor name.
 * HelpWindow turns that name into a cursor position and scrolls to it after layout.
 */
#include "platform/forms/HelpViewer.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace forms {
namespace {

// A help file is a few hundred kilobytes at most; anything far larger is not one.
constexpr qint64 MaxHelpFileBytes = 8 * 1024 * 1024;

// The title is read only when a window is built, so a new title shows in the next window, not in
// one already open.
QString& helpTitle() {
    static QString title = "Help";
    return title;
}

HelpHandler& installedHandler() {
    static HelpHandler handler;
    return handler;
}

class HelpWindow : public QDialog {
public:
    explicit HelpWindow(QWidget* owner) : QDialog(owner) {
        setWindowTitle(helpTitle());
        setModal(false);
        // Closing deletes the window, and the QPointer from openWindow then reads null, so the
        // next request builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName("HelpWindow");
        browser_ = new QTextBrowser(this);
        browser_->setObjectName("HelpText");
        browser_->setOpenExternalLinks(false);
        // Links never navigate on their own. The slot above follows only in-document "#name" links
        // and ignores everything else.
        browser_->setOpenLinks(false);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            if (link.hasFragment() && link.path().isEmpty())
                showAnchor(link.fragment(QUrl::FullyDecoded));
        });
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* contents = buttons->addButton("&Contents", QDialogButtonBox::ActionRole);
        buttons->addButton(QDialogButtonBox::Close);
        connect(contents, &QPushButton::clicked, this, [this] { showAnchor(QString()); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser_);
        layout->addWidget(buttons);
        resize(560, 480);
    }

    const QString& path() const { return path_; }

    // The HTML is kept as given, because findHelpAnchor searches this text and not the browser's
    // document.
    void load(const QString& path, const QString& html) {
        path_ = path;
        html_ = html;
        browser_->setHtml(html);
    }

    // Places the cursor at the keyword's section (the top for the contents) and scrolls it
    // into view once the window has been laid out.
    void showAnchor(const QString& keyword) {
        const QString anchor = keyword.isEmpty() ? QString() : findHelpAnchor(html_, keyword);
        QTextCursor cursor(browser_->document());
        cursor.setPosition(anchor.isEmpty() ? 0 : anchorPosition(anchor));
        browser_->setTextCursor(cursor);
        QTimer::singleShot(0, this, [this, anchor] {
            if (anchor.isEmpty())
                browser_->verticalScrollBar()->setValue(0);
            else
                browser_->scrollToAnchor(anchor);
        });
    }

private:
    // The position of the first fragment, in document order, whose character format lists the
    // anchor; 0, the top, when none does.
    int anchorPosition(const QString& anchor) const {
        for (QTextBlock block = browser_->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().charFormat().anchorNames().contains(anchor))
                    return fragment.fragment().position();
            }
        }
        return 0;
    }

    QTextBrowser* browser_ = nullptr;
    QString path_;
    QString html_;
};

QPointer<HelpWindow>& openWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

bool readHelpFile(const QString& path, QString& html, QString& reason) {
    QFile file(path);
    if (!file.exists()) {
        reason = "The help file " + QDir::toNativeSeparators(path) + " was not found.";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = "The help file " + QDir::toNativeSeparators(path) +
                 " cannot be read: " + file.errorString();
        return false;
    }
    // The size is checked before reading. At most one byte past the limit is then read and checked
    // again, so a file whose size changes after the first check still cannot load more than the
    // limit.
    if (file.size() > MaxHelpFileBytes) {
        reason = "The file " + QDir::toNativeSeparators(path) + " is not a help file.";
        return false;
    }
    const QByteArray bytes = file.read(MaxHelpFileBytes + 1);
    if (bytes.size() > MaxHelpFileBytes) {
        reason = "The file " + QDir::toNativeSeparators(path) + " is not a help file.";
        return false;
    }
    html = QString::fromUtf8(bytes);
    return true;
}

void openHelp(QWidget* owner, const QString& path, const QString& keyword) {
    if (const HelpHandler& handler = installedHandler()) {
        handler(path, keyword);
        return;
    }
    QString html;
    QString reason;
    if (!readHelpFile(path, html, reason)) {
        showError(owner, reason);
        return;
    }
    // The window belongs to the asker's top-level window; a null owner gives a window with no
    // parent.
    QWidget* parent = owner != nullptr ? owner->window() : nullptr;
    QPointer<HelpWindow>& window = openWindow();
    // A window that belongs to a different top-level window is closed and replaced, so help always
    // opens over the window that asked.
    if (window != nullptr && window->parentWidget() != parent) {
        window->close();
        window = nullptr;
    }
    if (window == nullptr)
        window = new HelpWindow(parent);
    window->load(path, html);
    window->show();
    window->raise();
    window->activateWindow();
    // A keyword that is empty after trimming shows the contents at the top.
    window->showAnchor(keyword.trimmed());
}

} // namespace

void showHelpContents(QWidget* owner, const QString& helpFilePath) {
    openHelp(owner, helpFilePath, QString());
}

void showHelpKeyword(QWidget* owner, const QString& helpFilePath, const QString& keyword) {
    openHelp(owner, helpFilePath, keyword);
}

void setHelpTitle(const QString& title) {
    helpTitle() = title;
}

void setHelpHandler(HelpHandler handler) {
    installedHandler() = std::move(handler);
}

QString findHelpAnchor(const QString& html, const QString& keyword) {
    // Captures the double- or single-quoted value of a name or id attribute on an "a" tag.
    static const QRegularExpression anchors(
        R"re(<a\s[^>]*?\b(?:name|id)\s*=\s*(?:"([^"]*)"|'([^']*)'))re",
        QRegularExpression::CaseInsensitiveOption);
    const QString wanted = upperAscii(keyword.trimmed());
    // A blank keyword yields no anchor, which showAnchor treats as the top.
    if (wanted.isEmpty())
        return {};
    auto matches = anchors.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString name = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        // Both sides are trimmed and passed through upperAscii before comparing, and the first
        // match in the document wins. The name is returned exactly as written, untrimmed, because
        // scrollToAnchor and anchorPosition need the name as it stands.
        if (upperAscii(name.trimmed()) == wanted)
            return name;
    }
    return {};
}

} // namespace forms
