#include "import/copy_worker.h"

#include <deque>
#include <span>
#include <utility>

#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "import/pic_wizard.h"

namespace snapkeep {
namespace {

// The pause between two steps, which leaves the interface thread time to repaint and take input.
constexpr unsigned long kPauseBetweenSteps = 2;  // milliseconds
// How often a worker waiting for the page looks whether the run was cancelled.
constexpr int kCancelCheckInterval = 20;  // milliseconds

}  // namespace

CCopy::CCopy(CPicWizard3* page, std::unique_ptr<import::PhotoSource> source, std::vector<import::SourceItem> items,
             std::string basePath)
    : m_page(page),
      m_source(std::move(source)),
      m_items(std::move(items)),
      m_import(*m_source, std::move(basePath), import::DayFolderRule::Today) {
    setObjectName(QStringLiteral("CCopy"));
}

CCopy::~CCopy() {
    Cancel();
    wait();
}

bool CCopy::Step(int id) {
    // Only the steps the worker posts count as taken, never the page's own first progress step.
    CPicWizard3* page = m_page;
    QMetaObject::invokeMethod(
        page,
        [page, id, taken = m_stepTaken] {
            page->OnCommand(id);
            taken->release();
        },
        Qt::QueuedConnection);
    while (!m_stepTaken->tryAcquire(1, kCancelCheckInterval))
        if (m_cancel.load())
            return false;
    return true;
}

void CCopy::run() {
    const std::span<const import::SourceItem> items(m_items);
    std::size_t next = 0;  // the first photo not yet begun
    std::size_t handed = 0;  // the first photo whose outcome the page has not been given
    std::deque<import::ImportItemResult> ready;
    while (App().CopyRunning()) {
        if (!Step(commands::CopyStep))
            return;
        if (ready.empty()) {
            // The next group is read while the one before is flushed and checked, before the
            // one before is handed over.
            while (next < items.size() && !m_cancel.load() && m_import.GroupsToCollect() < 2) {
                const std::size_t end = import::ImportGroupEnd(items, next);
                m_import.BeginItems(items.subspan(next, end - next), &m_cancel);
                next = end;
            }
            if (m_import.GroupsToCollect() > 0)
                for (import::ImportItemResult& result : m_import.CollectItems())
                    ready.push_back(std::move(result));
        }
        if (!ready.empty()) {
            m_page->HandOver(handed++, ready.front());
            ready.pop_front();
        }
        if (!Step(commands::CopyFinishStep))
            return;
        msleep(kPauseBetweenSteps);
    }
}

}  // namespace snapkeep
