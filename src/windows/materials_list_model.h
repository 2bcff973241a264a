// The window of Toolbox > Materials List: the overhang, the stock tube length and the saw kerf in
// three fields, the list as text below them, and Print, Copy, Export CSV and Done. The model holds
// the settings and the list; the window only shows them and forwards its events.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design/materials_settings.h"
#include "toolbox/materials_list.h"

namespace quelmar {

struct Session;

inline constexpr const char* kMaterialsListCaption = "Materials List";
inline constexpr int kMaterialsPointSize = 9;

enum class MaterialsField { Overhang, StockLength, Kerf };
inline constexpr int kMaterialsFieldCount = 3;

class MaterialsListModel {
  public:
    // The settings kept beside the options and the design's list with them. The design must be
    // one the list can be made of (showMaterialsList checks it); when the settings are what stops
    // it (a stock shorter than the longest element), the lines say why until a field is mended.
    explicit MaterialsListModel(Session& session);

    const MaterialsSettings& settings() const { return settings_; }
    // A field's text: the setting as it stands (the overhang and stock in metres, the kerf in
    // millimetres).
    std::string text(MaterialsField field) const;
    // A field was changed and left: a number the list can take makes the list anew and is kept
    // (true); anything else gets its message, and the setting and the list stay as they were.
    // Without a list (the kept settings make none for this design) every number is kept and the
    // lines say what still stops the list. The same text again changes nothing and asks nothing.
    bool commitField(MaterialsField field, const std::string& text);

    // The list, when the settings make one; and the lines the window shows: the list, or why the
    // settings make none.
    const std::optional<MaterialsList>& list() const { return list_; }
    const std::vector<std::string>& lines() const { return lines_; }

    // Print, Copy (the lines as text on the clipboard), Export CSV (asks for the file) and Done
    // (keeps the settings for the next time). Without a list the first three show why instead.
    void print();
    void copy();
    void exportCsv();
    void done();
    bool closed() const { return closed_; }

  private:
    void makeList();

    Session& session_;
    MaterialsSettings settings_;
    std::optional<MaterialsList> list_;
    std::string refusal_;
    std::vector<std::string> lines_;
    bool closed_ = false;
};

class MaterialsListDialog {
  public:
    virtual ~MaterialsListDialog() = default;
    virtual void runModal(MaterialsListModel& model) = 0;
};

// Toolbox > Materials List: a design no list can be made of (fewer than two elements, an element
// without a length, ...) gets the refusal's message and no window; otherwise the window.
void showMaterialsList(Session& session, MaterialsListDialog& window);

}  // namespace quelmar
