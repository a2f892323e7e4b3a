# Precompiled headers for the headers that most of our sources include and that cost the most to
# parse: GoogleTest's in every test, Qt's widgets in the windowed libraries and their tests. Each
# kind is compiled once, by the first target that asks for it, and the others of that kind reuse
# it. A reused header needs the same compiler flags and every macro it was compiled with, so the
# first target of a kind must have the fewest Qt modules (gcc's -Winvalid-pch, an error under
# -Werror, says when that no longer holds). The headers are force-included, so a source that
# forgets an include of its own still builds here; SNAPKEEP_PRECOMPILED_HEADERS=OFF shows it.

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
