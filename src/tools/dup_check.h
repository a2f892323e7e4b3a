#pragma once

#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <vector>

#include "core/library/duplicates.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace snapkeep {

class CDupCheck;

// Page 1 of the duplicate check: the folder and the comparison rule (the ExifCheck setting).
class CDupCheck1 : public QWizardPage {
    Q_OBJECT
public:
    explicit CDupCheck1(CDupCheck* sheet);

    // Next: scans the folder and searches it for repeats.
    bool validatePage() override;
    void ChooseFolder();

    QString m_folder;

private:
    CDupCheck* m_sheet;
    QLineEdit* m_folderEdit;
    QRadioButton* m_byName;
    QRadioButton* m_byNameAndExif;
};

// Page 2: the repeats found and the button that deletes them all.
class CDupCheck2 : public QWizardPage {
    Q_OBJECT
public:
    explicit CDupCheck2(CDupCheck* sheet);

    void initializePage() override;
    void DeleteAll();

    int RowCount() const { return m_rowCount; }

private:
    CDupCheck* m_sheet;
    QTreeWidget* m_list;
    QLabel* m_countText;
    int m_rowCount = 0;
};

// The duplicate-check wizard: lists the files under a folder that repeat an earlier one and
// deletes them on request.
class CDupCheck : public QWizard {
    Q_OBJECT
public:
    explicit CDupCheck(QWidget* owner = nullptr);

    CDupCheck1* Page1() const { return m_page1; }
    CDupCheck2* Page2() const { return m_page2; }

    QString m_searchedFolder;
    DuplicateRule m_rule = DuplicateRule::NameOnly;
    std::vector<Duplicate> m_duplicates;

private:
    CDupCheck1* m_page1;
    CDupCheck2* m_page2;
};

// The main frame's duplicate-check command: runs the wizard modally.
void RunDuplicateCheck(QWidget* owner);

}  // namespace snapkeep
