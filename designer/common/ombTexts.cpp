/*
 * Holds the designer's texts as one compile-time table of id, name and text, and looks them up by
 * id. OmbTextTable hands out the whole table, and OmbText finds one entry's text. Callers ask for
 * a text each time they show it, so nothing is cached here. An id with no entry is an error rather
 * than an empty text.
 */
#include "common/ombTexts.h"

#include "classes/SysUtils.h"

namespace {

// There is one entry per TOmbText member, 35 in all, kept in ascending id order because
// OmbTextTable promises that order. The gaps in the ids, such as 65521, have no entry. A new
// member needs its row here, in id order, or OmbText throws for it.
constexpr TOmbTextEntry Table[] = {
    {TOmbText::PROP_EDIT_FONT_BOLD_STYLE_NAME, "_STR_PROP_EDIT_FONT_BOLD_STYLE_NAME", "Negrita"},
    {TOmbText::PROP_EDIT_OBJECT_LIST_NAME, "_STR_PROP_EDIT_OBJECT_LIST_NAME", "Objetos disponibles"},
    {TOmbText::PROP_EDIT_PEN_MODE_NAME, "_STR_PROP_EDIT_PEN_MODE_NAME", "Modo"},
    {TOmbText::PROP_EDIT_PEN_WIDTH_NAME, "_STR_PROP_EDIT_PEN_WIDTH_NAME", "Ancho"},
    {TOmbText::NEW_REPORT_NAME, "_STR_NEW_REPORT_NAME", "NuevoReport"},
    {TOmbText::TOOLBUTTON1_HINT, "_STR_TOOLBUTTON1_HINT", "Nuevo report"},
    {TOmbText::TOOLBUTTON2_HINT, "_STR_TOOLBUTTON2_HINT", "Grabar report"},
    {TOmbText::TOOLBUTTON3_HINT, "_STR_TOOLBUTTON3_HINT", "Cargar report"},
    {TOmbText::TOOLBUTTON13_HINT, "_STR_TOOLBUTTON13_HINT", "Previsualizar"},
    {TOmbText::EXPRESSION_EDIT_CAPTION, "_STR_EXPRESSION_EDIT_CAPTION", "Editar expresión"},
    {TOmbText::PROP_EDIT_COMPONENT_NAME, "_STR_PROP_EDIT_COMPONENT_NAME", "Nombre del componente"},
    {TOmbText::PROP_EDIT_PROPERTY_NAME, "_STR_PROP_EDIT_PROPERTY_NAME", "Propiedad"},
    {TOmbText::PROP_EDIT_CURRENT_VALUE_NAME, "_STR_PROP_EDIT_CURRENT_VALUE_NAME", "Valor actual"},
    {TOmbText::PROP_EDIT_NEW_VALUE_NAME, "_STR_PROP_EDIT_NEW_VALUE_NAME", "Nuevo valor"},
    {TOmbText::PROP_EDIT_FONT_NAME, "_STR_PROP_EDIT_FONT_NAME", "Fuente"},
    {TOmbText::PROP_EDIT_FONT_SIZE_NAME, "_STR_PROP_EDIT_FONT_SIZE_NAME", "Tamaño"},
    {TOmbText::PROP_EDIT_FONT_STYLE_NAME, "_STR_PROP_EDIT_FONT_STYLE_NAME", "Estilo"},
    {TOmbText::PROP_EDIT_FONT_STRIKE_STYLE_NAME, "_STR_PROP_EDIT_FONT_STRIKE_STYLE_NAME", "Tachado"},
    {TOmbText::PROP_EDIT_FONT_ITALIC_STYLE_NAME, "_STR_PROP_EDIT_FONT_ITALIC_STYLE_NAME", "Cursiva"},
    {TOmbText::PROP_EDIT_FONT_UNDER_STYLE_NAME, "_STR_PROP_EDIT_FONT_UNDER_STYLE_NAME", "Subrayado"},
    {TOmbText::REPORT_FILE_NOT_FOUND, "_STR_REPORT_FILE_NOT_FOUND", "No se encuentra el fichero %s"},
    {TOmbText::INSPECTOR_HANDLE_PROP_NAME, "_STR_INSPECTOR_HANDLE_PROP_NAME", "InspectorHandle"},
    {TOmbText::EDIT_PROPERTY_CAPTION, "_STR_EDIT_PROPERTY_CAPTION", "Editar propiedad"},
    {TOmbText::LINK_PROPERTY_CAPTION, "_STR_LINK_PROPERTY_CAPTION", "Linkar objeto"},
    {TOmbText::ERROR_TITLE, "_STR_ERROR_TITLE", "Error"},
    {TOmbText::CONFIRMATION_TITLE, "_STR_CONFIRMATION_TITLE", "Confirmar"},
    {TOmbText::INFORMATION_TITLE, "_STR_INFORMATION_TITLE", "Información"},
    {TOmbText::NEW_REPORT_CONFIRMATION, "_STR_NEW_REPORT_CONFIRMATION",
     "¿Desea crear un nuevo report y cerrar el actual?"},
    {TOmbText::SAVE_REPORT_WARNING, "_STR_SAVE_REPORT_WARNING", "¿Desea grabar los cambios?"},
    {TOmbText::SAVE_REPORT_SUCESS, "_STR_SAVE_REPORT_SUCESS", "Report grabado"},
    {TOmbText::FILE_NOT_FOUND, "_STR_FILE_NOT_FOUND",
     "El report que ha intentado cargar no existe. Póngase en contacto con nosotros."},
    {TOmbText::PROPERTY_GRID_TITLE, "_STR_PROPERTY_GRID_TITLE", "Propiedad"},
    {TOmbText::PROPERTY_VALUE_GRID_TITLE, "_STR_PROPERTY_VALUE_GRID_TITLE", "Valor"},
    {TOmbText::PRINTER_SETTINGS_CAPTION, "_STR_PRINTER_SETTINGS_CAPTION", "Configuración del Report"},
    {TOmbText::INVALID_BRUSH_PROPERTIES, "_STR_INVALID_BRUSH_PROPERTIES",
     "Introduzca valores correctos para las propiedades del Report."},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run and needs no copy by the
// caller.
std::span<const TOmbTextEntry> OmbTextTable() { return Table; }

std::string OmbText(TOmbText Id) {
  // Linear scan over the table. If an id were ever listed twice, the first row would win. The
  // UTF-8 text is copied into the returned string.
  for (const TOmbTextEntry& E : Table)
    if (E.Id == Id) return E.Text;
  // Reached only for an id with no row. For example, static_cast<TOmbText>(65521) gives "Resource
  // 65521 not found".
  throw Exception(Format("Resource %d not found", {static_cast<int>(Id)}));
}
