# Copies each of FILES from FROM to TO unless TO already holds it.
file(MAKE_DIRECTORY ${TO})
foreach(f ${FILES})
  if(NOT EXISTS ${TO}/${f})
    file(COPY ${FROM}/${f} DESTINATION ${TO})
  endif()
endforeach()
