# Installation: headers, the library, the CMake package and the pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS kaData125 EXPORT kaData125Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Every header, for public headers include the small internal ones they need;
# the two that only the library's sources include stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/vela DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h"
  PATTERN "ValueAccessInternals.h" EXCLUDE
  PATTERN "ValueAccessNativeType.h" EXCLUDE)

install(EXPORT kaData125Targets NAMESPACE vela:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kaData125)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kaData125Config.cmake.in
  ${PROJECT_BINARY_DIR}/kaData125Config.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kaData125)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kaData125ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kaData125Config.cmake ${PROJECT_BINARY_DIR}/kaData125ConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kaData125)

configure_file(${PROJECT_SOURCE_DIR}/cmake/kaData125.pc.in ${PROJECT_BINARY_DIR}/kaData125.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kaData125.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
