#pragma once

#include <QHash>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/html_dialog_page.h"

class QFont;
class QHBoxLayout;

// Hosts an HTML button page such as the work bar: reads the page's buttons (id, text, inline
// style with its colours, border and width) and shows them as styled push buttons on the page's
// background, each label on one line and every button of one height. A click calls the handler
// registered for the element's id.
//
//     auto* host = new platform::HtmlDialogHost(parent);
//     host->SetClickHandler("Button1", [this] { platform::PostCommand(frame, 32775); });
//     if (!host->LoadFile(":/res/workbar.html")) …
namespace snapkeep::platform {

class HtmlDialogHost : public QWidget {
    Q_OBJECT
public:
    explicit HtmlDialogHost(QWidget* parent = nullptr);

    // Reads the file (also a ":/" resource) and builds its buttons; false when it cannot be read.
    bool LoadFile(const QString& path);
    void LoadHtml(QStringView html);

    // Handlers may be registered before or after the page is loaded; a later one replaces an earlier.
    void SetClickHandler(const QString& elementId, std::function<void()> handler);

    const HtmlDialogPage& Page() const { return m_page; }
    // The button built for an element id, or nullptr.
    QPushButton* Button(const QString& elementId) const;

signals:
    // Emitted for every click, after the element's handler has run.
    void ElementClicked(const QString& elementId);

private:
    void BuildButtons();
    void OnButtonClicked(const QString& elementId);

    HtmlDialogPage m_page;
    QHBoxLayout* m_layout = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, std::function<void()>> m_handlers;
};

// The Qt style sheet for a button of the given inline style (colours, border, font, padding).
QString ButtonStyleSheet(const StyleDeclarations& declarations);
// A label and the width it has inside its button.
struct LabelRoom {
    QString text;
    int room = 0;
};
// The largest font no larger than font (in steps of half a point, down to 6 points) in which every
// label fits its room on one line; font itself when they all fit already.
QFont FontFittingLabels(const QFont& font, const std::vector<LabelRoom>& labels);
// A CSS length in pixels ("80px", "80"), or -1 when it is not one.
int CssPixels(const QString& length);

}  // namespace snapkeep::platform
