#include "tools/dup_check.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_settings.h"
#include "core/library/duplicate_deletion.h"
#include "core/photos/folder_scanner.h"
#include "platform/control_name.h"
#include "platform/user_dialogs.h"
#include "platform/wizard_title.h"
#include "tools/tool_controls.h"

namespace snapkeep {
namespace {

const QString kDuplicateCheckCaption = QStringLiteral("通知");

// The pages' texts are blue.
QLabel* BlueText(const QString& text) {
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 220));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

}  // namespace

CDupCheck1::CDupCheck1(CDupCheck* sheet) : m_folder(QString::fromStdString(Settings().BasePath)), m_sheet(sheet) {
    setWindowTitle(QStringLiteral("重複検索ウィザード"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        BlueText(QStringLiteral("重複画像のチェックとリストアップを行います。\n以下の情報が正しければ先に進んでください。")),
        0, 0, 1, 3);
    layout->addWidget(BlueText(QStringLiteral("チェックするパス")), 1, 0);
    m_folderEdit = new QLineEdit(m_folder);
    m_folderEdit->setObjectName(platform::ControlName(tool_controls::duplicate_check::kFolderEdit));
    layout->addWidget(m_folderEdit, 1, 1);
    auto* choose = new QPushButton(QStringLiteral("変更"));
    choose->setObjectName(platform::ControlName(tool_controls::duplicate_check::kChooseFolder));
    layout->addWidget(choose, 1, 2);
    layout->addWidget(BlueText(QStringLiteral("重複のチェック条件を指定します。")), 2, 0, 1, 3);
    m_byName = new QRadioButton(QStringLiteral("ファイル名の比較のみ"));
    m_byName->setObjectName(platform::ControlName(tool_controls::duplicate_check::kByName));
    layout->addWidget(m_byName, 3, 0, 1, 3);
    layout->addWidget(BlueText(QStringLiteral(
                          "ファイル名だけで比較します。写真の番号を常に通し連番にしてる方はこれで十分です。")),
                      4, 0, 1, 3);
    m_byNameAndExif = new QRadioButton(QStringLiteral("ファイル名とExif情報の比較"));
    m_byNameAndExif->setObjectName(platform::ControlName(tool_controls::duplicate_check::kByNameAndExif));
    layout->addWidget(m_byNameAndExif, 5, 0, 1, 3);
    layout->addWidget(BlueText(QStringLiteral("ファイル名とExif情報という写真の詳細情報で比較します。写真の番号を通し"
                                              "連番にしない方はこちらにしてください。")),
                      6, 0, 1, 3);
    layout->setRowStretch(7, 1);

    (Settings().ExifCheck == 1 ? m_byNameAndExif : m_byName)->setChecked(true);
    connect(m_byName, &QRadioButton::clicked, this, [] { Settings().ExifCheck = 0; });
    connect(m_byNameAndExif, &QRadioButton::clicked, this, [] { Settings().ExifCheck = 1; });
    connect(choose, &QPushButton::clicked, this, &CDupCheck1::ChooseFolder);
}

void CDupCheck1::ChooseFolder() {
    m_folder = m_folderEdit->text();
    const QString chosen = platform::BrowseForFolder(this, QStringLiteral("チェックパス選択"), m_folder);
    if (chosen.isEmpty())
        return;
    m_folder = chosen;
    m_folderEdit->setText(chosen);
}

bool CDupCheck1::validatePage() {
    m_folder = m_folderEdit->text();
    m_sheet->m_searchedFolder = m_folder;
    m_sheet->m_rule = Settings().ExifCheck == 1 ? DuplicateRule::NameAndExif : DuplicateRule::NameOnly;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty box names no folder, so nothing is found (rather than searching a whole disk).
    CFolderScanner scanner;
    if (!m_folder.isEmpty())
        scanner.Scan(m_folder.toStdString());
    m_sheet->m_duplicates = FindDuplicates(scanner.GetFiles(), m_sheet->m_rule);
    QApplication::restoreOverrideCursor();
    return true;
}

CDupCheck2::CDupCheck2(CDupCheck* sheet) : m_sheet(sheet) {
    setWindowTitle(QStringLiteral("重複検索"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BlueText(QStringLiteral("重複した写真のリストです。")));
    m_list = new QTreeWidget;
    m_list->setObjectName(platform::ControlName(tool_controls::duplicate_check::kFileList));
    m_list->setRootIsDecorated(false);
    layout->addWidget(m_list, 1);
    auto* countRow = new QHBoxLayout;
    m_countText = BlueText({});
    m_countText->setWordWrap(false);
    m_countText->setObjectName(platform::ControlName(tool_controls::duplicate_check::kCountText));
    countRow->addWidget(m_countText);
    auto* countLabel = BlueText(QStringLiteral("枚の写真が重複しています。"));
    countLabel->setWordWrap(false);
    countRow->addWidget(countLabel);
    countRow->addStretch(1);
    auto* deleteAll = new QPushButton(QStringLiteral("全部を消去"));
    deleteAll->setObjectName(platform::ControlName(tool_controls::duplicate_check::kDeleteAll));
    countRow->addWidget(deleteAll);
    layout->addLayout(countRow);
    connect(deleteAll, &QPushButton::clicked, this, &CDupCheck2::DeleteAll);
}

void CDupCheck2::initializePage() {
    m_list->clear();
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("写真ファイル")});
    m_list->setColumnWidth(0, QFontMetrics(m_list->font())
                                      .horizontalAdvance(QStringLiteral("D:/Snapkeep/2004年/08月/100MSDCF/DSC08246.JPG")) +
                                  15);
    for (const Duplicate& duplicate : m_sheet->m_duplicates)
        new QTreeWidgetItem(m_list, {QString::fromStdString(duplicate.repeat)});
    m_rowCount = m_list->topLevelItemCount();
    if (m_rowCount == 0) {
        platform::MessageBox(this, QStringLiteral("重複する写真はありませんでした。"), kDuplicateCheckCaption,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        QMetaObject::invokeMethod(m_sheet, &QWizard::reject, Qt::QueuedConnection);
        return;
    }
    m_countText->setText(QString::number(m_rowCount));
}

void CDupCheck2::DeleteAll() {
    if (platform::MessageBox(this, QStringLiteral("重複している写真を全て消去します。よろしいですか？"), kDuplicateCheckCaption,
                             platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
        return;
    const std::vector<DeletionResult> results = DeleteDuplicates(m_sheet->m_duplicates, m_sheet->m_rule);
    const auto different = std::count_if(results.begin(), results.end(), [](const DeletionResult& result) {
        return result.outcome == DeletionOutcome::DifferentPicture;
    });
    const auto kept = std::count_if(results.begin(), results.end(), [](const DeletionResult& result) {
        return result.outcome != DeletionOutcome::Deleted && result.outcome != DeletionOutcome::DifferentPicture;
    });
    QString text = QStringLiteral("消去しました。");
    if (different > 0)
        text += QStringLiteral("\n%1 枚は別の写真のため残しました。").arg(different);
    // Files whose original had gone or changed since the search, or that could not be deleted.
    if (kept > 0)
        text += QStringLiteral("\n%1 枚の写真は消去しませんでした。").arg(kept);
    platform::MessageBox(this, text, kDuplicateCheckCaption, platform::MB_OK | platform::MB_ICONINFORMATION);
    QMetaObject::invokeMethod(m_sheet, &QWizard::reject, Qt::QueuedConnection);
}

CDupCheck::CDupCheck(QWidget* owner) : QWizard(owner) {
    setWizardStyle(QWizard::ClassicStyle);
    // The list page keeps Next, which has no page to go on to there; the wizard has no Finish.
    setOption(QWizard::HaveNextButtonOnLastPage, true);
    setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton});
    m_page1 = new CDupCheck1(this);
    m_page2 = new CDupCheck2(this);
    addPage(m_page1);
    addPage(m_page2);
    platform::ShowPageCaptionInTitle(*this);
}

void RunDuplicateCheck(QWidget* owner) {
    CDupCheck wizard(owner);
    platform::RunModalDialog(wizard);
}

}  // namespace snapkeep
