# Precompiled headers for the headers that most of our sources include and that cost the most to
# parse: GoogleTest's in every test, Qt's widgets in the windowed libraries and their tests. Each
# kind is compiled once, by the first target that asks for it, and the others of that kind reuse
# it; all of them share the compiler flags that a reused header needs (and when a target's flags
# do not fit, the compiler reads the headers themselves, so the build stays correct, only slower).
# The headers are force-included, so a source that forgets an include of its own still builds;
# the build without them (SNAPKEEP_PRECOMPILED_HEADERS=OFF) is the check for that.

option(SNAPKEEP_PRECOMPILED_HEADERS "Precompile GoogleTest's and Qt's headers" ON)

set(SNAPKEEP_PCH_QT
  <QApplication> <QDialog> <QDir> <QFile> <QFileInfo> <QImage> <QLabel> <QLineEdit> <QPushButton>
  <QString> <QStringList> <QThread> <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(SNAPKEEP_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
set(SNAPKEEP_PCH_QT_TEST ${SNAPKEEP_PCH_GTEST} ${SNAPKEEP_PCH_QT} <QSignalSpy> <QTest>)

# snapkeep_precompile_headers(KIND target...): KIND is QT (windowed libraries), GTEST (tests
# without windows) or QT_TEST (tests of windows).
function(snapkeep_precompile_headers kind)
  if(NOT SNAPKEEP_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(host GLOBAL PROPERTY SNAPKEEP_PCH_HOST_${kind})
  foreach(target ${ARGN})
    if(host)
      target_precompile_headers(${target} REUSE_FROM ${host})
    else()
      target_precompile_headers(${target} PRIVATE ${SNAPKEEP_PCH_${kind}})
      set(host ${target})
      set_property(GLOBAL PROPERTY SNAPKEEP_PCH_HOST_${kind} ${host})
    endif()
  endforeach()
endfunction()
