#include "platform/browser_control.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <mutex>

#include "core/image/shown_source.h"
#include "platform/folder_model.h"
#include "platform/photo_page_view.h"
#include "platform/properties_dialog.h"
#include "platform/text_decoding.h"

namespace snapkeep::platform {
namespace {

// The part of a text file shown; the rest is cut off.
constexpr qint64 kLargestTextShown = 1 << 20;

// Qt refuses to decode an image of more than 128 MB by default: at four bytes a pixel that is
// about 33 million pixels, fewer than many cameras and phones take. Photos of up to 256 million
// pixels are read; the limit still stops a file that claims an absurd size.
constexpr int kLargestPhotoMegabytes = 1024;

// The folder view's cells: a picture of up to this size on each side, its name below.
constexpr int kFolderPictureSize = 128;
constexpr QSize kFolderCellSize(kFolderPictureSize + 32, kFolderPictureSize + 40);

void AllowCameraSizedPhotos() {
    // Qt keeps one limit for the whole process; it is raised once, never lowered.
    static std::once_flag raised;
    std::call_once(raised, [] {
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < kLargestPhotoMegabytes)
            QImageReader::setAllocationLimit(kLargestPhotoMegabytes);
    });
}

// Every cell gives its picture the same square, so that the names below line up whatever the
// pictures' proportions; a picture smaller than the square stays at its size, in the middle.
class FolderCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationSize = QSize(kFolderPictureSize, kFolderPictureSize);
    }
};

// A RAW, a HEIF image or a movie with its THM sidecar, which the core decodes for the pane.
bool IsShownByCore(const QString& path) {
    ShownSource source;
    return !FindShownSource(QFile::encodeName(path).toStdString(), source);
}

bool IsHtmlFile(const QFileInfo& info) {
    const QString suffix = info.suffix().toLower();
    return suffix == u"html" || suffix == u"htm";
}

bool IsTextFile(const QString& path) {
    return QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("text/plain"));
}

}  // namespace

BrowserControl::BrowserControl(QWidget* parent) : QWidget(parent) {
    // Before any photo is read on a worker.
    AllowCameraSizedPhotos();
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_blank = new QWidget(this);
    m_blank->setAutoFillBackground(true);
    m_photoView = new PhotoPageView(this);
    m_htmlView = new QTextBrowser(this);
    m_htmlView->setOpenLinks(false);
    connect(m_htmlView, &QTextBrowser::anchorClicked, this, &BrowserControl::FollowLink);
    m_folderView = new QListView(this);
    m_folderView->setViewMode(QListView::IconMode);
    m_folderView->setMovement(QListView::Static);
    m_folderView->setResizeMode(QListView::Adjust);
    m_folderView->setWrapping(true);
    m_folderView->setWordWrap(true);
    m_folderView->setTextElideMode(Qt::ElideMiddle);
    m_folderView->setIconSize(QSize(kFolderPictureSize, kFolderPictureSize));
    m_folderView->setGridSize(kFolderCellSize);
    m_folderView->setUniformItemSizes(true);
    m_folderView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_folderView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_folderView->setItemDelegate(new FolderCellDelegate(m_folderView));
    connect(m_folderView, &QListView::activated, this, [this](const QModelIndex& index) {
        emit FolderItemActivated(index.data(FolderModel::PathRole).toString());
    });
    connect(m_folderView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &BrowserControl::ReportVisibleFolderRowsSoon);
    SetFolderModel(new FolderModel(this));
    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_fileView = new QWidget(this);
    auto* fileLayout = new QVBoxLayout(m_fileView);
    m_fileIcon = new QLabel(m_fileView);
    m_fileText = new QLabel(m_fileView);
    m_fileText->setTextFormat(Qt::PlainText);
    m_fileText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLayout->addWidget(m_fileIcon, 0, Qt::AlignHCenter);
    fileLayout->addWidget(m_fileText, 0, Qt::AlignHCenter);
    fileLayout->addStretch(1);

    for (QWidget* page : {m_blank, static_cast<QWidget*>(m_photoView), static_cast<QWidget*>(m_htmlView),
                          static_cast<QWidget*>(m_folderView), static_cast<QWidget*>(m_textView), m_fileView})
        m_pages->addWidget(page);
    m_pages->setCurrentWidget(m_blank);
    m_surfaces = {m_blank, m_photoView->viewport(), m_htmlView->viewport(), m_folderView->viewport(),
                  m_textView->viewport(), m_fileView};
    for (QWidget* surface : m_surfaces)
        surface->installEventFilter(this);

    connect(m_photoView, &PhotoPageView::PhotoLoaded, this, &BrowserControl::FinishPhoto);
}

BrowserControl::~BrowserControl() = default;

bool BrowserControl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit LeftButtonEvent();
    if (type == QEvent::MouseButtonDblClick && m_doubleClickHandler &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_doubleClickHandler();
        return true;
    }
    if (type == QEvent::Resize && watched == m_folderView->viewport())
        ReportVisibleFolderRowsSoon();
    return QWidget::eventFilter(watched, event);
}

void BrowserControl::InterceptDoubleClicks(std::function<void()> handler) {
    m_doubleClickHandler = std::move(handler);
}

void BrowserControl::SetFolderModel(FolderModel* model) {
    if (model == m_folderModel)
        return;
    model->setParent(this);
    m_folderView->setModel(model);
    delete m_folderModel;
    m_folderModel = model;
    connect(model, &QAbstractItemModel::modelReset, this, &BrowserControl::ReportVisibleFolderRowsSoon);
    // Items the folder gains or loses while it is shown move the others.
    connect(model, &QAbstractItemModel::rowsInserted, this, &BrowserControl::ReportVisibleFolderRowsSoon);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &BrowserControl::ReportVisibleFolderRowsSoon);
}

void BrowserControl::ReportVisibleFolderRowsSoon() {
    // Scrolling and resizing come in bursts: the rows are worked out once the burst has passed.
    if (m_visibleRowsReportPending)
        return;
    m_visibleRowsReportPending = true;
    QMetaObject::invokeMethod(this, &BrowserControl::ReportVisibleFolderRows, Qt::QueuedConnection);
}

void BrowserControl::ReportVisibleFolderRows() {
    m_visibleRowsReportPending = false;
    int first = -1;
    int last = -1;
    if (m_kind == PageKind::Folder) {
        const QRect area = m_folderView->viewport()->rect();
        const int rows = m_folderModel->rowCount();
        // The rows are laid out in order, so the visible ones are one run.
        for (int row = 0; row < rows; ++row) {
            if (m_folderView->visualRect(m_folderModel->index(row, 0)).intersects(area)) {
                if (first < 0)
                    first = row;
                last = row;
            } else if (first >= 0) {
                break;
            }
        }
    }
    m_folderModel->SetVisibleRows(first, last);
}

void BrowserControl::FollowLink(const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        m_htmlView->scrollToAnchor(link.fragment());
        return;
    }
    // Links are relative to the page they are on.
    const QUrl url = m_htmlView->document()->baseUrl().resolved(link);
    if (url.isLocalFile())
        Navigate(url.toLocalFile());
    else if (url.scheme() == u"qrc")
        Navigate(QStringLiteral("qrc:") + url.path());
    else
        Navigate(url.toString());
}

QWidget* BrowserControl::CurrentPage() const {
    return m_pages->currentWidget();
}

const PhotoLayout& BrowserControl::PhotoPageLayout() const {
    return m_photoView->Layout();
}

QStringList BrowserControl::FolderEntries() const {
    QStringList names;
    for (int row = 0; row < m_folderModel->rowCount(); ++row)
        names << m_folderModel->Entry(row).fileName();
    return names;
}

QString BrowserControl::PageText() const {
    switch (m_kind) {
    case PageKind::Text:
        return m_textView->toPlainText();
    case PageKind::Html:
        return m_htmlView->toPlainText();
    case PageKind::File:
    case PageKind::Error:
        return m_fileText->text();
    default:
        return QString();
    }
}

void BrowserControl::Navigate(const QString& location) {
    emit BeforeNavigate(location);
    m_history.Add(location);
    Load(location);
}

void BrowserControl::NavigateToPhoto(PhotoPageTemplate page, const QString& imageSource, const QString& zoom) {
    Navigate(PhotoPageLocation(page, imageSource, zoom));
}

bool BrowserControl::GoBack() {
    if (!m_history.CanGoBack())
        return false;
    const QString location = m_history.Back();
    emit BeforeNavigate(location);
    Load(location);
    return true;
}

bool BrowserControl::GoForward() {
    if (!m_history.CanGoForward())
        return false;
    const QString location = m_history.Forward();
    emit BeforeNavigate(location);
    Load(location);
    return true;
}

void BrowserControl::Load(const QString& location) {
    const quint64 navigation = ++m_navigation;
    m_location = location;
    m_readyState = kReadyStateLoading;
    // Like a browser, load after the caller has returned; a newer navigation supersedes this one.
    QMetaObject::invokeMethod(
        this,
        [this, navigation, location] {
            if (navigation == m_navigation)
                Show(navigation, location);
        },
        Qt::QueuedConnection);
}

void BrowserControl::Show(quint64 navigation, const QString& location) {
    if (location.isEmpty()) {
        m_locationUrl.clear();
        m_shownLocation.clear();
        m_kind = PageKind::Blank;
        m_photoView->Clear();
        m_pages->setCurrentWidget(m_blank);
        Complete(navigation);
        return;
    }
    if (location.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive)) {
        m_locationUrl = location;
        m_shownLocation = location;
        if (const std::optional<PhotoPage> page = ParsePhotoPage(location)) {
            ShowPhoto(navigation, *page, PageKind::Photo);
            return;
        }
        ShowHtml(location.mid(6), QUrl());
        Complete(navigation);
        return;
    }
    if (location.startsWith(QStringLiteral("qrc:"), Qt::CaseInsensitive) || location.startsWith(QStringLiteral(":/"))) {
        m_locationUrl = location;
        m_shownLocation = location;
        const QString resource = location.startsWith(u':') ? location : location.mid(3);
        QFile file(resource);
        if (file.open(QIODevice::ReadOnly))
            ShowHtml(DecodeUtf8OrCp932(file.readAll()), QUrl(QStringLiteral("qrc") + resource));
        else
            ShowError(location);
        Complete(navigation);
        return;
    }
    if (location.contains(QStringLiteral("://")) && !location.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // Web addresses need a web engine, which this control is not.
        m_locationUrl = location;
        m_shownLocation = location;
        ShowError(location);
        Complete(navigation);
        return;
    }
    ShowPath(navigation, LocalPathOfLocation(location));
}

void BrowserControl::ShowPath(quint64 navigation, const QString& path) {
    const QFileInfo info(path);
    m_shownLocation = info.exists() ? info.absoluteFilePath() : path;
    m_locationUrl = FileLocationUrl(m_shownLocation);
    if (!info.exists()) {
        ShowError(path);
    } else if (info.isDir()) {
        ShowFolder(info.absoluteFilePath());
    } else if (IsHtmlFile(info)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            ShowHtml(DecodeUtf8OrCp932(file.readAll()), QUrl::fromLocalFile(info.absoluteFilePath()));
        else
            ShowError(path);
    } else if (QImageReader(path).canRead() || IsShownByCore(path)) {
        // An image on its own: at its size, shrunk to the pane when larger.
        PhotoPage page;
        page.imagePath = info.absoluteFilePath();
        page.maxWidth = CssLength{100, true};
        page.maxHeight = CssLength{100, true};
        ShowPhoto(navigation, page, PageKind::Image);
        return;
    } else if (IsTextFile(path)) {
        ShowText(path);
    } else {
        ShowFile(path);
    }
    Complete(navigation);
}

void BrowserControl::ShowFolder(const QString& path) {
    m_kind = PageKind::Folder;
    m_folderModel->SetFolder(path);
    m_folderView->scrollToTop();
    m_photoView->Clear();
    m_pages->setCurrentWidget(m_folderView);
}

void BrowserControl::ShowFile(const QString& path) {
    const QFileInfo info(path);
    if (const std::optional<PathIcons> icons = m_icons.IconsFor(path))
        m_fileIcon->setPixmap(icons->normal.pixmap(48, 48));
    m_fileText->setText(info.fileName() + QLatin1Char('\n') + SizeText(info.size()));
    m_kind = PageKind::File;
    m_photoView->Clear();
    m_pages->setCurrentWidget(m_fileView);
}

void BrowserControl::ShowText(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kLargestTextShown);
    m_textView->setPlainText(DecodeUtf8OrCp932(bytes));
    m_kind = PageKind::Text;
    m_photoView->Clear();
    m_pages->setCurrentWidget(m_textView);
}

void BrowserControl::ShowHtml(const QString& html, const QUrl& base) {
    m_htmlView->document()->setBaseUrl(base);
    m_htmlView->setHtml(html);
    m_kind = PageKind::Html;
    m_photoView->Clear();
    m_pages->setCurrentWidget(m_htmlView);
}

void BrowserControl::ShowError(const QString& location) {
    m_fileIcon->clear();
    m_fileText->setText(QStringLiteral("ページを表示できません\n") + location);
    m_kind = PageKind::Error;
    m_photoView->Clear();
    m_pages->setCurrentWidget(m_fileView);
}

void BrowserControl::ShowPhoto(quint64 navigation, const PhotoPage& page, PageKind kind) {
    m_kind = kind;
    // The page appears at once on its background; the photo follows when it has been read.
    m_photoView->LoadPage(page);
    m_pages->setCurrentWidget(m_photoView);
    m_photoNavigation = navigation;
    emit NavigateComplete(m_shownLocation);
}

void BrowserControl::FinishPhoto() {
    // A photo read for a page left meanwhile is dropped.
    if (m_photoNavigation != m_navigation)
        return;
    m_readyState = kReadyStateComplete;
    emit DocumentComplete(m_shownLocation);
}

void BrowserControl::Complete(quint64 navigation) {
    emit NavigateComplete(m_shownLocation);
    // A handler of NavigateComplete may already have gone on to another page.
    if (navigation != m_navigation)
        return;
    m_readyState = kReadyStateComplete;
    emit DocumentComplete(m_shownLocation);
}

}  // namespace snapkeep::platform
