#include "app/settings_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>
#include <optional>

#include "app/snapkeep_app.h"
#include "app/dialog_font.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

constexpr int kBasePathEdit = 1000;
constexpr int kRateEdit = 1001;
constexpr int kCameraPathEdit = 1002;
constexpr int kBasePathBrowse = 1003;
constexpr int kCameraPathBrowse = 1004;
constexpr int kCompressPathEdit = 1005;
constexpr int kCompressPathBrowse = 1006;
constexpr int kIntervalEdit = 1007;
constexpr int kMinimumInterval = 1;
constexpr int kMaximumInterval = 10;

QString ControlName(int id) {
    return QStringLiteral("Control%1").arg(id);
}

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

    auto* grid = new QGridLayout(this);
    auto addRow = [this, grid](int row, const QString& label, QLineEdit* edit, int browseId) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        if (browseId != 0) {
            auto* browse = new QPushButton(QStringLiteral("パス"), this);
            browse->setObjectName(ControlName(browseId));
            browse->setAutoDefault(false);
            grid->addWidget(browse, row, 2);
        }
    };
    m_cameraPathEdit = AddEdit(kCameraPathEdit);
    m_basePathEdit = AddEdit(kBasePathEdit);
    m_compressPathEdit = AddEdit(kCompressPathEdit);
    m_rateEdit = AddEdit(kRateEdit);
    m_intervalEdit = AddEdit(kIntervalEdit);
    for (QLineEdit* path : {m_cameraPathEdit, m_basePathEdit, m_compressPathEdit})
        path->setMinimumWidth(300);
    m_rateEdit->setMaximumWidth(60);
    m_intervalEdit->setMaximumWidth(60);
    addRow(0, QStringLiteral("カメラパス"), m_cameraPathEdit, kCameraPathBrowse);
    addRow(1, QStringLiteral("保存パス"), m_basePathEdit, kBasePathBrowse);
    addRow(2, QStringLiteral("縮小パス"), m_compressPathEdit, kCompressPathBrowse);
    addRow(3, QStringLiteral("拡大/縮小率"), m_rateEdit, 0);
    addRow(4, QStringLiteral("表示間隔"), m_intervalEdit, 0);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    grid->addWidget(buttons, 5, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &CSettingsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(static_cast<QPushButton*>(Control(kBasePathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_basePath); });
    connect(static_cast<QPushButton*>(Control(kCameraPathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_cameraPath); });
    connect(static_cast<QPushButton*>(Control(kCompressPathBrowse)), &QPushButton::clicked, this,
            [this] { Browse(m_compressPath); });
}

QLineEdit* CSettingsDlg::AddEdit(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(id));
    return edit;
}

QWidget* CSettingsDlg::Control(int id) const {
    return findChild<QWidget*>(ControlName(id));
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
