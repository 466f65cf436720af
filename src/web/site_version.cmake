# Writes the site's service worker from its template with the site's
# version, a hash of the files it keeps for use offline, so that a changed
# site is installed anew. Run as: cmake -DSITE=... -DTEMPLATE=...
# -DOUTPUT=... -DFILES=a|b|c -P site_version.cmake
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(quoted "'./'")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VELLAMIR_SITE_VERSION)
set(VELLAMIR_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
