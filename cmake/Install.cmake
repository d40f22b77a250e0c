# The install layout (GNUInstallDirs), which the installed programs rely on to find their files.
include(GNUInstallDirs)

# The reverse-DNS name of the desktop entry, icons and AppStream data.
set(TALLOWEN_APP_ID com.example.tallowen)
set(TALLOWEN_RESOURCE_DESTINATION ${CMAKE_INSTALL_DATADIR}/tallowen/resources)
# Relative, so that the tree still works when installed under another prefix or unpacked elsewhere.
file(RELATIVE_PATH TALLOWEN_INSTALLED_RESOURCES ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tallowen/resources)
