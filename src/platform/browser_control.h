#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/browser_history.h"
#include "platform/file_icons.h"
#include "platform/photo_page.h"

class QLabel;
class QListView;
class QPlainTextEdit;
class QStackedLayout;
class QTextBrowser;
class QUrl;

// The browser control of the picture pane and the small browser windows. A location is shown as:
// - an "about:" photo page (an img on a coloured body): the photo laid out as a browser lays out
//   that page, with scroll bars when it is larger than the pane; other "about:" pages as HTML;
// - a folder path: a grid of the folder's folders and files with their icons, or the pictures a
//   richer folder model gives (SetFolderModel); it reflows when the control is resized, and
//   double-click or Enter on an item reports the item;
// - a file: an image Qt can read, an HTML page, text as text, anything else as icon, name and size;
// - a ":/" or "qrc:" resource: an HTML page; an empty location: a blank page;
// - a web address: a page saying it cannot be shown (there is no web engine here).
// Plain paths may carry escapes such as "%20" for a space. Navigating to the current location
// again reloads it without adding to the history.
// Navigate() announces BeforeNavigate at once and loads afterwards from the event loop:
// NavigateComplete when the page is in place, DocumentComplete (ready state 4) when its content
// (the photo) is loaded. Both carry the location shown: the "about:" text itself, or for a local
// path the plain path with its escapes decoded, so that a receiver can read the status of the
// folder or file it names. LocationURL() gives the same page as "file://" and the path. Back and
// forward move in the history without adding to it.
namespace snapkeep::platform {

class FolderModel;
class PhotoPageView;

class BrowserControl : public QWidget {
    Q_OBJECT
public:
    enum class PageKind { Blank, Photo, Html, Folder, Image, Text, File, Error };
    static constexpr int kReadyStateUninitialized = 0;
    static constexpr int kReadyStateLoading = 1;
    static constexpr int kReadyStateComplete = 4;

    explicit BrowserControl(QWidget* parent = nullptr);
    ~BrowserControl() override;

    void Navigate(const QString& location);
    // Navigates to the photo page of the image (PhotoPageLocation), which then is the location.
    void NavigateToPhoto(PhotoPageTemplate page, const QString& imageSource, const QString& zoom = {});
    // False (and nothing happens) when there is no page in that direction.
    bool GoBack();
    bool GoForward();
    bool CanGoBack() const { return m_history.CanGoBack(); }
    bool CanGoForward() const { return m_history.CanGoForward(); }

    int ReadyState() const { return m_readyState; }
    QString LocationURL() const { return m_locationUrl; }
    // The location as it was given to Navigate.
    QString Location() const { return m_location; }
    const BrowserHistory& History() const { return m_history; }

    PageKind CurrentPageKind() const { return m_kind; }
    QWidget* CurrentPage() const;
    // The layout of the photo page (or image) shown.
    const PhotoLayout& PhotoPageLayout() const;
    PhotoPageView* PhotoView() const { return m_photoView; }
    QListView* FolderView() const { return m_folderView; }
    FolderModel* FolderItems() const { return m_folderModel; }
    // Shows folders through this model from now on; the control takes it over.
    void SetFolderModel(FolderModel* model);
    // The names listed by the folder view, in order.
    QStringList FolderEntries() const;
    // From now on a left double-click on any page never reaches the page: the handler runs
    // instead, and the page sees no activation.
    void InterceptDoubleClicks(std::function<void()> handler);
    // The text of a text, HTML, file or error page.
    QString PageText() const;

signals:
    void BeforeNavigate(const QString& location);
    void NavigateComplete(const QString& location);
    void DocumentComplete(const QString& location);
    // An item of the folder view was double-clicked (or Enter pressed on it).
    void FolderItemActivated(const QString& path);
    // The left mouse button goes down or up on a page; emitted before the page handles it.
    void LeftButtonEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowLink(const QUrl& link);
    void Load(const QString& location);
    void Show(quint64 navigation, const QString& location);
    void ShowPath(quint64 navigation, const QString& path);
    void ShowFolder(const QString& path);
    void ShowFile(const QString& path);
    void ShowText(const QString& path);
    void ShowHtml(const QString& html, const QUrl& base);
    void ShowError(const QString& location);
    void ShowPhoto(quint64 navigation, const PhotoPage& page, PageKind kind);
    void FinishPhoto();
    void Complete(quint64 navigation);
    void ReportVisibleFolderRowsSoon();
    void ReportVisibleFolderRows();

    BrowserHistory m_history;
    QString m_location;
    QString m_locationUrl;
    QString m_shownLocation;  // what NavigateComplete and DocumentComplete carry
    int m_readyState = kReadyStateUninitialized;
    quint64 m_navigation = 0;
    quint64 m_photoNavigation = 0;  // the navigation whose photo is being read
    PageKind m_kind = PageKind::Blank;

    QStackedLayout* m_pages = nullptr;
    QWidget* m_blank = nullptr;
    PhotoPageView* m_photoView = nullptr;
    QTextBrowser* m_htmlView = nullptr;
    QListView* m_folderView = nullptr;
    FolderModel* m_folderModel = nullptr;
    bool m_visibleRowsReportPending = false;
    std::function<void()> m_doubleClickHandler;
    QList<QWidget*> m_surfaces;
    QPlainTextEdit* m_textView = nullptr;
    QWidget* m_fileView = nullptr;
    QLabel* m_fileIcon = nullptr;
    QLabel* m_fileText = nullptr;
    FileIconCache m_icons;
};

}  // namespace snapkeep::platform
