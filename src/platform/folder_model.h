#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QString>

#include "platform/file_icons.h"

namespace snapkeep::platform {

// The items of one folder as the browser control's folder view shows them, listed as the folder
// tree lists them (ListFolder): its folders (hidden ones too), then its files that are not hidden,
// in the one name order. A row shows the item's name and the icon of its kind; PathRole gives its
// full path.
// A model that shows pictures of the items derives from this one.
class FolderModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;

    explicit FolderModel(QObject* parent = nullptr);

    // Lists the folder afresh.
    void SetFolder(const QString& path);
    QString Folder() const { return m_folder; }
    const QFileInfo& Entry(int row) const { return m_entries[row]; }

    // The rows the view shows now, first to last (-1 and -1 when none): a model whose pictures
    // take time serves these first. The view calls it after every scroll, resize and listing.
    virtual void SetVisibleRows(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // What a row shows beside its name: by default the icon of the item's kind.
    virtual QVariant Decoration(int row) const;
    QVariant KindIcon(int row) const;
    // Runs after a new listing is in place (inside the model reset).
    virtual void Listed() {}

private:
    QString m_folder;
    QList<QFileInfo> m_entries;
    mutable FileIconCache m_icons;
};

}  // namespace snapkeep::platform
