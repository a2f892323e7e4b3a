#include "app/settings_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>
#include <optional>

#include "app/snapkeep_app.h"
#include "app/dialog_font.h"
#include "app/settings_dlg_controls.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

namespace ids = settings_controls;

constexpr int kMinimumInterval = 1;
constexpr int kMaximumInterval = 10;
constexpr QSize kTemplateSize(255, 89);

// The interval as typed, or nothing when it is not a whole number. A number too large for an int
// is still a number: it comes back clamped, so the range check refuses it, not the number check.
std::optional<int> ParseInterval(const QString& typed) {
    const QString text = typed.trimmed();
    bool isInteger = false;
    const int value = text.toInt(&isInteger);
    if (isInteger)
        return value;
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// Tells the user about a bad value and puts the caret back into its box.
void RejectValue(QWidget* owner, QLineEdit* edit, const QString& message) {
    platform::MessageBox(owner, message, QString::fromUtf8(kApplicationTitle),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

CSettingsDlg::CSettingsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CSettingsDlg"));
    setWindowTitle(QStringLiteral("環境設定"));
    setFont(DialogFont());

    // The dialog keeps its template's size, 255 × 89 dialog units: it cannot be resized or maximized.
    setFixedSize(platform::DialogUnitsToPixels(kTemplateSize, font()));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const auto units = [this](int across, int down) { return platform::DialogUnitsToPixels(QSize(across, down), font()); };

    auto* grid = new QGridLayout(this);
    const QSize margin = units(7, 4);
    grid->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    grid->setHorizontalSpacing(units(4, 0).width());
    grid->setVerticalSpacing(units(0, 3).height());
    grid->setColumnStretch(1, 1);
    auto addPathRow = [this, grid, units](int row, const QString& label, QLineEdit* edit, int browseId) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        auto* browse = new QPushButton(QStringLiteral("パス"), this);
        browse->setObjectName(platform::ControlName(browseId));
        browse->setAutoDefault(false);
        browse->setFixedWidth(units(28, 0).width());
        grid->addWidget(browse, row, 2);
    };
    m_cameraPathEdit = AddEdit(ids::kCameraPathEdit);
    m_basePathEdit = AddEdit(ids::kBasePathEdit);
    m_compressPathEdit = AddEdit(ids::kCompressPathEdit);
    m_rateEdit = AddEdit(ids::kRateEdit);
    m_intervalEdit = AddEdit(ids::kIntervalEdit);
    addPathRow(0, QStringLiteral("カメラパス"), m_cameraPathEdit, ids::kCameraPathBrowse);
    addPathRow(1, QStringLiteral("保存パス"), m_basePathEdit, ids::kBasePathBrowse);
    addPathRow(2, QStringLiteral("縮小パス"), m_compressPathEdit, ids::kCompressPathBrowse);

    // The two short boxes below the paths, with OK and Cancel at the bottom right beside them.
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    QPushButton* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    const QSize shortEdit = units(36, 0);
    const QSize pushButton = units(50, 0);
    m_rateEdit->setFixedWidth(shortEdit.width());
    m_intervalEdit->setFixedWidth(shortEdit.width());
    ok->setFixedWidth(pushButton.width());
    cancel->setFixedWidth(pushButton.width());
    grid->addWidget(new QLabel(QStringLiteral("拡大/縮小率"), this), 3, 0);
    grid->addWidget(m_rateEdit, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("表示間隔"), this), 4, 0);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(grid->horizontalSpacing());
    bottom->addWidget(m_intervalEdit);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 4, 1, 1, 2);
    connect(ok, &QPushButton::clicked, this, &CSettingsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(static_cast<QPushButton*>(Control(ids::kBasePathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_basePath); });
    connect(static_cast<QPushButton*>(Control(ids::kCameraPathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_cameraPath); });
    connect(static_cast<QPushButton*>(Control(ids::kCompressPathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_compressPath); });
}

QLineEdit* CSettingsDlg::AddEdit(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(platform::ControlName(id));
    return edit;
}

QWidget* CSettingsDlg::Control(int id) const {
    return findChild<QWidget*>(platform::ControlName(id));
}

int CSettingsDlg::DoModal() {
    UpdateData(false);
    return platform::RunModalDialog(*this);
}

bool CSettingsDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        m_rateEdit->setText(m_rate);
        m_basePathEdit->setText(m_basePath);
        m_cameraPathEdit->setText(m_cameraPath);
        m_compressPathEdit->setText(m_compressPath);
        m_intervalEdit->setText(QString::number(m_interval));
        return true;
    }
    m_rate = m_rateEdit->text();
    m_basePath = m_basePathEdit->text();
    m_cameraPath = m_cameraPathEdit->text();
    m_compressPath = m_compressPathEdit->text();
    const std::optional<int> parsed = ParseInterval(m_intervalEdit->text());
    if (!parsed) {
        RejectValue(this, m_intervalEdit, QStringLiteral("整数を入力してください。"));
        return false;
    }
    const int interval = *parsed;
    m_interval = interval;
    if (interval < kMinimumInterval || interval > kMaximumInterval) {
        RejectValue(this, m_intervalEdit,
                    QStringLiteral("%1 から %2 までの整数を入力してください。").arg(kMinimumInterval).arg(kMaximumInterval));
        return false;
    }
    return true;
}

void CSettingsDlg::OnOK() {
    if (UpdateData(true))
        accept();
}

void CSettingsDlg::Browse(QString& member) {
    // Starts at the member as last shown or taken, not at text typed since.
    const QString folder = platform::BrowseForFolder(this, QStringLiteral("保存パス選択"), member);
    if (folder.isEmpty())
        return;
    member = folder;
    UpdateData(false);
}

}  // namespace snapkeep
