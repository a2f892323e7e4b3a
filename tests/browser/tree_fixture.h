#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "platform/scripted_dialogs.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {

// A folder tree whose only volume is a temporary folder, with scripted dialogs and the shell's
// open and properties requests recorded instead of carried out.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_volume);
        MakeTree({Q(m_volume)});
    }

    void MakeTree(QStringList roots) {
        m_tree = std::make_unique<CLeftView>();
        m_tree->SetVolumeRoots([roots] { return roots; });
        m_tree->SetShellActions([this](const QString& path) { m_opened.append(path); },
                                [this](const QString& path) { m_properties.append(path); });
        m_tree->resize(400, 600);
        // The volumes are listed once the event loop runs.
        QCoreApplication::processEvents();
    }

    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes = "x") const {
        return m_folder.WriteFile(std::filesystem::path("volume") / relative, bytes);
    }
    void MakeFolder(const std::filesystem::path& relative) const {
        std::filesystem::create_directories(m_volume / relative);
    }
    // The full path of a path below the volume.
    QString P(const std::filesystem::path& relative) const { return Q(m_volume / relative); }

    CLeftView::Item* Volume() const { return m_tree->topLevelItem(0); }
    static QStringList Labels(const CLeftView::Item* item) {
        QStringList labels;
        for (int i = 0; i < item->childCount(); ++i)
            labels.append(item->child(i)->text(0));
        return labels;
    }

    CSnapkeepApp m_app;
    platform::ScriptedDialogs m_dialogs;
    TemporaryFolder m_folder;
    std::filesystem::path m_volume = m_folder.Path() / "volume";
    std::unique_ptr<CLeftView> m_tree;
    QStringList m_opened;
    QStringList m_properties;
};

}  // namespace snapkeep::testing
