# Runs when the program is installed, once the prefix, the program's folder, is known.
# A relative prefix is taken from the current folder, as the executable's own rule takes it.
get_filename_component(folder "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${LINKWALKER_DATADIR}")
  set(data "${LINKWALKER_DATADIR}")
else()
  set(data "${folder}/${LINKWALKER_DATADIR}")
endif()

# The entry names the folder the program will run from, without the staging DESTDIR.
set(entry "${LINKWALKER_STAGING_DIR}/${LINKWALKER_APP_ID}.desktop")
execute_process(COMMAND bash "${LINKWALKER_DESKTOP_DIR}/entry.sh" "${folder}" "${LINKWALKER_VERSION}" "${LINKWALKER_APP_ID}"
                OUTPUT_FILE "${entry}" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "No menu entry for the folder ${folder}")
endif()

# The user's list stays as it is; the example goes only into a folder without one.
if(EXISTS "$ENV{DESTDIR}${folder}/linki.ini")
  message(STATUS "Kept: $ENV{DESTDIR}${folder}/linki.ini")
else()
  file(INSTALL "${LINKWALKER_EXAMPLE_LIST}" DESTINATION "${folder}")
endif()

file(INSTALL "${entry}" DESTINATION "${data}/applications")
# The entry's name before it was named after the application id: one menu entry after an update.
file(REMOVE "$ENV{DESTDIR}${data}/applications/linkwalker-project1.desktop")
file(INSTALL "${LINKWALKER_DESKTOP_DIR}/linkwalker-project1.svg" DESTINATION "${data}/icons/hicolor/scalable/apps")
