/*
 * Keeps the browser control's back/forward list and makes the location URLs it reports for local
 * paths. Add trims the pages ahead and caps the list's length; Back and Forward only move
 * m_current.
 */
#include "platform/browser_history.h"

#include "platform/photo_page.h"

namespace snapkeep::platform {

void BrowserHistory::Add(const QString& location) {
    if (m_current >= 0 && m_entries[m_current] == location)
        return;
    // With A, B, C and the current page at A, adding D erases B and C, leaving A, D with D
    // current.
    m_entries.erase(m_entries.begin() + (m_current + 1), m_entries.end());
    m_entries.append(location);
    // Each add grows the list by one, so dropping the single oldest entry keeps it within the
    // limit.
    if (m_entries.size() > m_limit)
        m_entries.removeFirst();
    m_current = m_entries.size() - 1;
}

QString BrowserHistory::Back() {
    if (!CanGoBack())
        return QString();
    return m_entries[--m_current];
}

QString BrowserHistory::Forward() {
    if (!CanGoForward())
        return QString();
    return m_entries[++m_current];
}

QString FileLocationUrl(const QString& path) {
    QString escaped;
    escaped.reserve(path.size() + 8);
    for (QChar c : path) {
        // "%" is escaped in the same pass as the rest, so escapes already in a name survive:
        // "a%20b c" becomes "a%2520b%20c".
        if (c == u'%')
            escaped += QStringLiteral("%25");
        else if (c == u' ')
            escaped += QStringLiteral("%20");
        else if (c == u'#')
            escaped += QStringLiteral("%23");
        else if (c == u'?')
            escaped += QStringLiteral("%3F");
        else
            escaped += c;
    }
    return QStringLiteral("file://") + escaped;
}

QString LocalPathOfLocation(const QString& location) {
    return ImagePathFromSource(location);
}

}  // namespace snapkeep::platform
