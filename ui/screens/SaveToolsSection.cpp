#include "ui/screens/SaveToolsSection.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "base/Lang.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/screens/SaveToolsLink.h"
#include "ui/screens/SettingsWindow.h"
#include "ui/screens/WidgetLookup.h"

namespace fs = std::filesystem;

namespace SaveToolsSection {
namespace {

// The first line of a result: the section has room for one.
std::string FirstProblem(const std::string& message) {
  size_t nl = message.find('\n');
  if (nl == std::string::npos) return message;
  std::string first = message.substr(nl + 1);
  size_t start = first.find_first_not_of(' ');
  first = start == std::string::npos ? first : first.substr(start);
  size_t end = first.find('\n');
  return end == std::string::npos ? first : first.substr(0, end);
}

}  // namespace

void Install(const std::string& saveDir) {
  SettingsWindow::SaveSection() = [saveDir](SettingsWindow& window, eng::Node* section) -> std::function<void()> {
    auto* btnExport = WidgetLookup::Find<eng::Button>(section, "btnExport");
    auto* btnImport = WidgetLookup::Find<eng::Button>(section, "btnImport");
    eng::Weak<eng::Text> status(WidgetLookup::Find<eng::Text>(section, "txtStatus"));
    const std::string importPath = (fs::path(saveDir) / kImportFileName).string();
    // The line's text id and what fills it, kept to write it again in another language.
    auto line = std::make_shared<std::pair<std::string, std::string>>();
    auto say = [status, line](const char* id, const std::string& arg) {
      *line = {id, arg};
      if (auto* t = status.get()) t->SetText(Lang::Format(id, arg));
    };
    say("save.importFrom", importPath);
    // Import asks once more before it replaces the game; any other tap forgets the question.
    auto confirming = std::make_shared<bool>(false);
    eng::Weak<SettingsWindow> win(&window);
    if (btnExport)
      btnExport->onClick.AddListener(
          [say, confirming] {
            *confirming = false;
            SaveToolsLink::Outcome r = SaveToolsLink::ExportSave();
            if (r.ok)
              say("save.exported", r.path);
            else
              say("save.failed", FirstProblem(r.message));
          },
          section);
    if (btnImport)
      btnImport->onClick.AddListener(
          [say, confirming, importPath, win] {
            if (!*confirming) {
              // A bad file is refused before anything is asked.
              SaveToolsLink::Outcome checked = SaveToolsLink::CheckSave(kImportFileName);
              if (!checked.ok) {
                say("save.failed", FirstProblem(checked.message));
                return;
              }
              *confirming = true;
              say("save.confirmImport", importPath);
              return;
            }
            *confirming = false;
            SaveToolsLink::Outcome r = SaveToolsLink::ImportSave(kImportFileName);
            if (!r.ok) {
              say("save.failed", FirstProblem(r.message));
              return;
            }
            // The imported game may speak another language or write numbers another way.
            SettingsWindow::RefreshScreens();
            if (SettingsWindow* w = win.get()) w->Refresh();
            say("save.imported", importPath);
          },
          section);
    return [status, line] {
      if (auto* t = status.get()) t->SetText(Lang::Format(line->first, line->second));
    };
  };
}

}  // namespace SaveToolsSection
