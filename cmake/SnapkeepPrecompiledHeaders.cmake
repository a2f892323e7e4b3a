# Precompiled headers for the headers that most of our sources include and that cost the most to
# parse: GoogleTest's in every test, Qt's widgets in the windowed libraries and their tests. The
# tests' header is compiled once by the first test that asks for it and the windowed libraries'
# once for all of them; the others reuse it. A reused header needs the same compiler flags and every macro it was compiled with (gcc's
# -Winvalid-pch, an error under -Werror, says when that no longer holds). The windowed libraries
# depend on each other, so theirs is compiled by a library of its own, with only the Qt modules
# that all of them use. The headers are force-included, so a source that forgets an include of
# its own still builds here; SNAPKEEP_PRECOMPILED_HEADERS=OFF shows it.

option(SNAPKEEP_PRECOMPILED_HEADERS "Precompile GoogleTest's and Qt's headers" ON)

set(SNAPKEEP_PCH_QT
  <QApplication> <QDialog> <QDir> <QFile> <QFileInfo> <QImage> <QLabel> <QLineEdit> <QPushButton>
  <QString> <QStringList> <QThread> <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(SNAPKEEP_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
set(SNAPKEEP_PCH_QT_TEST ${SNAPKEEP_PCH_GTEST} ${SNAPKEEP_PCH_QT} <QSignalSpy> <QTest>)

# snapkeep_precompile_headers(KIND target...): the header of KIND, shared. KIND is QT (windowed
# libraries) or GTEST (tests of the core alone).
function(snapkeep_precompile_headers kind)
  if(NOT SNAPKEEP_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(host GLOBAL PROPERTY SNAPKEEP_PCH_HOST_${kind})
  if(NOT host AND kind STREQUAL "QT")
    set(source ${CMAKE_BINARY_DIR}/snapkeep_qt_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only compiles the windowed libraries' precompiled header.\n")
    add_library(snapkeep_qt_headers STATIC ${source})
    set_target_properties(snapkeep_qt_headers PROPERTIES AUTOMOC OFF)
    target_link_libraries(snapkeep_qt_headers PRIVATE Qt6::Widgets Qt6::Svg Qt6::Concurrent)
    target_precompile_headers(snapkeep_qt_headers PRIVATE ${SNAPKEEP_PCH_QT})
    set(host snapkeep_qt_headers)
    set_property(GLOBAL PROPERTY SNAPKEEP_PCH_HOST_${kind} ${host})
  endif()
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

# snapkeep_precompile_own_headers(KIND target): the header of KIND, for this target alone. KIND is
# GTEST or QT_TEST (tests of windows). For test programs that link more than the core: Qt's test
# module gives every program its own folders as macros, and Qt asks for -fPIC where the core's
# tests have -fPIE, so their headers cannot be shared.
function(snapkeep_precompile_own_headers kind target)
  if(SNAPKEEP_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${SNAPKEEP_PCH_${kind}})
  endif()
endfunction()
