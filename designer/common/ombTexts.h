// ombTexts: every text the designer shows outside its windows' own layouts,
// as one table of id, name and text. An entry keeps the name it has always
// had ("_STR_TOOLBUTTON1_HINT"); code reaches it through TOmbText, whose
// members are those names without their "_STR_" prefix, and reads the text
// with OmbText at the moment it is shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class TOmbText : uint16_t {
  PROP_EDIT_FONT_BOLD_STYLE_NAME = 65488,
  PROP_EDIT_OBJECT_LIST_NAME = 65489,
  PROP_EDIT_PEN_MODE_NAME = 65490,
  PROP_EDIT_PEN_WIDTH_NAME = 65491,
  NEW_REPORT_NAME = 65504,
  TOOLBUTTON1_HINT = 65505,
  TOOLBUTTON2_HINT = 65506,
  TOOLBUTTON3_HINT = 65507,
  TOOLBUTTON13_HINT = 65508,
  EXPRESSION_EDIT_CAPTION = 65509,
  PROP_EDIT_COMPONENT_NAME = 65510,
  PROP_EDIT_PROPERTY_NAME = 65511,
  PROP_EDIT_CURRENT_VALUE_NAME = 65512,
  PROP_EDIT_NEW_VALUE_NAME = 65513,
  PROP_EDIT_FONT_NAME = 65514,
  PROP_EDIT_FONT_SIZE_NAME = 65515,
  PROP_EDIT_FONT_STYLE_NAME = 65516,
  PROP_EDIT_FONT_STRIKE_STYLE_NAME = 65517,
  PROP_EDIT_FONT_ITALIC_STYLE_NAME = 65518,
  PROP_EDIT_FONT_UNDER_STYLE_NAME = 65519,
  // A format: %s takes the file name.
  REPORT_FILE_NOT_FOUND = 65520,
  // Not a user text: the name of the published property through which
  // components are given the inspector's window handle.
  INSPECTOR_HANDLE_PROP_NAME = 65522,
  EDIT_PROPERTY_CAPTION = 65523,
  LINK_PROPERTY_CAPTION = 65524,
  ERROR_TITLE = 65525,
  CONFIRMATION_TITLE = 65526,
  INFORMATION_TITLE = 65527,
  NEW_REPORT_CONFIRMATION = 65528,
  SAVE_REPORT_WARNING = 65529,
  SAVE_REPORT_SUCESS = 65530,
  FILE_NOT_FOUND = 65531,
  PROPERTY_GRID_TITLE = 65532,
  PROPERTY_VALUE_GRID_TITLE = 65533,
  PRINTER_SETTINGS_CAPTION = 65534,
  // The page setup's error text, despite its name.
  INVALID_BRUSH_PROPERTIES = 65535,
};

struct TOmbTextEntry {
  TOmbText Id;
  const char* Name;  // "_STR_" and the member's name
  const char* Text;  // UTF-8
};

// Every entry, in the order of their ids.
std::span<const TOmbTextEntry> OmbTextTable();
// The text of the entry. Raises Exception for an id outside the table.
std::string OmbText(TOmbText Id);
