# SPDX-License-Identifier: MIT
# Writes the site's service worker: the list of the site's files, and a cache name from their
# contents' hash, so that every new version of the site gets a cache of its own.
#   cmake -DSITE=dir -DFILES="a;b;..." [-DASSETS=list] -DTEMPLATE=service-worker.js.in
#         -P MakeServiceWorker.cmake
# ASSETS names a file of more site files, one a line (the hashed names tools/inline_page.py wrote).
if(DEFINED ASSETS)
    file(STRINGS ${ASSETS} hashed)
    list(APPEND FILES ${hashed})
endif()
set(contents "")
set(quoted "\"./\"")
# The page is stored once, as "./" (the worker answers a request for index.html with it), and its
# bytes count in the cache's name like every other file's.
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND contents "${file} ${digest}\n")
    if(NOT file STREQUAL "index.html")
        string(APPEND quoted ", \"${file}\"")
    endif()
endforeach()
string(SHA256 site_hash "${contents}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
set(SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
