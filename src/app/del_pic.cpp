#include "app/del_pic.h"

namespace snapkeep {

CDelPic::CDelPic(QObject* mainFrame) : m_mainFrame(mainFrame) {
    setObjectName(QStringLiteral("CDelPic"));
}

CDelPic::~CDelPic() {
    Stop();
}

void CDelPic::Stop() {
    quit();
    wait();
}

}  // namespace snapkeep
