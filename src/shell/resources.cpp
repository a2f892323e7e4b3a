#include "shell/resources.h"

#include <QtGlobal>

// Outside any namespace: the macro declares a global function.
static void InitializeSnapkeepResources() {
    Q_INIT_RESOURCE(snapkeep);
}

namespace snapkeep {

void InitializeResources() {
    InitializeSnapkeepResources();
}

}  // namespace snapkeep
