// The user-interface texts: the whole table, id by id.
#include "classes/SysUtils.h"
#include "common/ombTexts.h"

#include <gtest/gtest.h>

namespace {

// One expected entry: the numeric id, the constant's name with its "_STR_" prefix, and the text
// shown to the user.
struct TExpected {
  int Id;
  const char* Name;
  const char* Text;
};

// The table as the designer has always had it.
const TExpected Expected[] = {
    {65488, "_STR_PROP_EDIT_FONT_BOLD_STYLE_NAME", "Negrita"},
    {65489, "_STR_PROP_EDIT_OBJECT_LIST_NAME", "Objetos disponibles"},
    {65490, "_STR_PROP_EDIT_PEN_MODE_NAME", "Modo"},
    {65491, "_STR_PROP_EDIT_PEN_WIDTH_NAME", "Ancho"},
    {65504, "_STR_NEW_REPORT_NAME", "NuevoReport"},
    {65505, "_STR_TOOLBUTTON1_HINT", "Nuevo report"},
    {65506, "_STR_TOOLBUTTON2_HINT", "Grabar report"},
    {65507, "_STR_TOOLBUTTON3_HINT", "Cargar report"},
    {65508, "_STR_TOOLBUTTON13_HINT", "Previsualizar"},
    {65509, "_STR_EXPRESSION_EDIT_CAPTION", "Editar expresión"},
    {65510, "_STR_PROP_EDIT_COMPONENT_NAME", "Nombre del componente"},
    {65511, "_STR_PROP_EDIT_PROPERTY_NAME", "Propiedad"},
    {65512, "_STR_PROP_EDIT_CURRENT_VALUE_NAME", "Valor actual"},
    {65513, "_STR_PROP_EDIT_NEW_VALUE_NAME", "Nuevo valor"},
    {65514, "_STR_PROP_EDIT_FONT_NAME", "Fuente"},
    {65515, "_STR_PROP_EDIT_FONT_SIZE_NAME", "Tamaño"},
    {65516, "_STR_PROP_EDIT_FONT_STYLE_NAME", "Estilo"},
    {65517, "_STR_PROP_EDIT_FONT_STRIKE_STYLE_NAME", "Tachado"},
    {65518, "_STR_PROP_EDIT_FONT_ITALIC_STYLE_NAME", "Cursiva"},
    {65519, "_STR_PROP_EDIT_FONT_UNDER_STYLE_NAME", "Subrayado"},
    {65520, "_STR_REPORT_FILE_NOT_FOUND", "No se encuentra el fichero %s"},
    {65522, "_STR_INSPECTOR_HANDLE_PROP_NAME", "InspectorHandle"},
    {65523, "_STR_EDIT_PROPERTY_CAPTION", "Editar propiedad"},
    {65524, "_STR_LINK_PROPERTY_CAPTION", "Linkar objeto"},
    {65525, "_STR_ERROR_TITLE", "Error"},
    {65526, "_STR_CONFIRMATION_TITLE", "Confirmar"},
    {65527, "_STR_INFORMATION_TITLE", "Información"},
    {65528, "_STR_NEW_REPORT_CONFIRMATION", "¿Desea crear un nuevo report y cerrar el actual?"},
    {65529, "_STR_SAVE_REPORT_WARNING", "¿Desea grabar los cambios?"},
    {65530, "_STR_SAVE_REPORT_SUCESS", "Report grabado"},
    {65531, "_STR_FILE_NOT_FOUND", "El report que ha intentado cargar no existe. Póngase en contacto con nosotros."},
    {65532, "_STR_PROPERTY_GRID_TITLE", "Propiedad"},
    {65533, "_STR_PROPERTY_VALUE_GRID_TITLE", "Valor"},
    {65534, "_STR_PRINTER_SETTINGS_CAPTION", "Configuración del Report"},
    {65535, "_STR_INVALID_BRUSH_PROPERTIES", "Introduzca valores correctos para las propiedades del Report."},
};

// OmbTextTable must list exactly these entries in this order, with equal ids, names and texts, and
// OmbText must return each text by its id. The ids ascend with gaps: 65492 to 65503 and 65521 are
// absent, and asking for 65521 throws Exception.
TEST(ombTexts, TheTableHoldsEveryTextWithItsIdAndNameInOrder) {
  auto Table = OmbTextTable();
  ASSERT_EQ(Table.size(), std::size(Expected));
  for (size_t I = 0; I < Table.size(); ++I) {
    const TExpected& X = Expected[I];
    // Id is converted to int so that it compares with the plain int in Expected.
    EXPECT_EQ(static_cast<int>(Table[I].Id), X.Id) << X.Name;
    EXPECT_STREQ(Table[I].Name, X.Name);
    EXPECT_STREQ(Table[I].Text, X.Text) << X.Name;
    EXPECT_EQ(OmbText(static_cast<TOmbText>(X.Id)), X.Text) << X.Name;
    // The member of TOmbText is the name without its prefix.
    EXPECT_EQ(std::string(X.Name).substr(0, 5), "_STR_");
  }
  // The enumerator is the name without "_STR_": TOOLBUTTON13_HINT is id 65508, whose text is
  // "Previsualizar".
  EXPECT_EQ(OmbText(TOmbText::TOOLBUTTON13_HINT), "Previsualizar");
  EXPECT_EQ(static_cast<int>(TOmbText::INVALID_BRUSH_PROPERTIES), 65535);
  EXPECT_THROW(OmbText(static_cast<TOmbText>(65521)), Exception);
}

// Format puts the argument in place of %s, and the backslashes of the path pass through unchanged.
TEST(ombTexts, TheFileNotFoundFormatTakesThePathUnchanged) {
  EXPECT_EQ(Format(OmbText(TOmbText::REPORT_FILE_NOT_FOUND), {std::string("C:\\R\\x.rpt")}),
            "No se encuentra el fichero C:\\R\\x.rpt");
}

}  // namespace
