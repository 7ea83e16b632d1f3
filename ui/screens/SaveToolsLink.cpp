/*
 * Passes export, import and check requests to the hooks that are set, and answers with a failed
 * Outcome where one is empty.
 */
#include "ui/screens/SaveToolsLink.h"

namespace SaveToolsLink {

Hooks& hooks() {
  // Created at the first call, so it is ready however early a hook is set.
  static Hooks h;
  return h;
}

Outcome ExportSave() {
  if (hooks().exportSave) return hooks().exportSave();
  return {false, "The save tools are not available", ""};
}

Outcome ImportSave(const std::string& fileName) {
  if (hooks().importSave) return hooks().importSave(fileName);
  return {false, "The save tools are not available", ""};
}

Outcome CheckSave(const std::string& fileName) {
  if (hooks().checkSave) return hooks().checkSave(fileName);
  return {false, "The save tools are not available", ""};
}

}  // namespace SaveToolsLink
