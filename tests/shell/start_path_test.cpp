#include <gtest/gtest.h>

#include <QDir>

#include "app/snapkeep_app.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "shell/start_path.h"

namespace snapkeep::testing {
namespace {

TEST(StartPath, TheFirstArgumentThatIsNoOptionMadeAbsolute) {
    const struct {
        QStringList arguments;
        QString path;
    } cases[] = {
        {{QStringLiteral("snapkeep")}, QString()},
        {{}, QString()},
        {{QStringLiteral("snapkeep"), QStringLiteral("/photos/2026年/DSC00001.JPG")},
         QStringLiteral("/photos/2026年/DSC00001.JPG")},
        {{QStringLiteral("snapkeep"), QStringLiteral("--unknown"), QStringLiteral("/photos/"), QStringLiteral("/other")},
         QStringLiteral("/photos")},
        {{QStringLiteral("snapkeep"), QStringLiteral("DSC00001.JPG")}, QDir::current().filePath(QStringLiteral("DSC00001.JPG"))},
        {{QStringLiteral("snapkeep"), QString(), QStringLiteral("-")}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPathFromArguments(c.arguments), c.path) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

class StartPathTest : public AppTest {};

TEST_F(StartPathTest, IsHandedToTheFolderTree) {
    EXPECT_FALSE(SelectStartPath(QStringLiteral("/photos")));  // no tree yet
    auto frame = MakeFrame();
    CLeftView* tree = App().FolderTree().Get();
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(SelectStartPath(QString()));
    const QString photo = QString::fromStdString(m_folder.WriteFile("DSC00001.JPG", "x").string());
    EXPECT_TRUE(SelectStartPath(photo));
    EXPECT_EQ(tree->GetSelectedPath(), photo);
}

}  // namespace
}  // namespace snapkeep::testing
