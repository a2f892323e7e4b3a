#pragma once

#include <QTextBrowser>

namespace snapkeep {

// The help viewer: our own Japanese help pages from the resources, one window per owner.
class CHelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* owner);

    // Opens (or raises) the owner's help window at a topic such as "htm/snkp0.html".
    static CHelpWindow* ShowTopic(QWidget* owner, const QString& topic);
    // Where the help pages live.
    static QString HelpRoot();
};

}  // namespace snapkeep
