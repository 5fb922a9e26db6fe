/*
 * Keeps the Spanish help texts as constant HTML fragments and assembles the page for a help topic
 * from them. A lookup walks the table of topics in order, wraps the matching entry's text in a
 * paragraph and appends the key help that the entry names, if it names one. Two pieces of key help
 * are shared between topics, one for lists and one for maintenance screens. Nothing here changes
 * at run time, so calls may come in any order.
 */
#include "screens/help_pages.h"

namespace demonio {
namespace {

// Returned as it stands, so it brings its own paragraph tags, which a topic's text gets from
// help_page.
constexpr char daemon_text[] = R"(
<p>El Demonio firma los comprobantes fiscales electrónicos, los envía a DGI, sigue sus respuestas y los
intercambia por correo con clientes y proveedores. De noche envía el Reporte Diario.</p>
<p><b>Debe quedar siempre en marcha.</b> La línea de estado, abajo, dice qué está haciendo.</p>
<p>Para detenerlo:</p>
<ul><li>pulse <b>6</b> tres veces mientras descansa, y responda No a «Continuar ?»;</li>
<li>o pulse <b>Esc</b> mientras recorre los documentos, y confirme;</li>
<li>o cierre la ventana: termina el documento en curso y sale.</li></ul>)";

constexpr char list_keys[] = R"(
<p>Los filtros se aplican al entrar en la lista. Un clic en el título de una columna ordena por ella; el botón
derecho sobre el título permite imprimir o exportar la lista.</p>
<table cellpadding="3" style="margin-top: 8px">
<tr><td><b>Enter</b>, <b>Alt+C</b></td><td>elige la fila</td></tr>
<tr><td><b>Esc</b></td><td>sale sin elegir</td></tr>
<tr><td><b>F5</b></td><td>vuelve a leer la lista</td></tr>
<tr><td><b>F6</b></td><td>agrega un registro</td></tr>
<tr><td><b>F7</b>, <b>F8</b></td><td>fila anterior, fila siguiente</td></tr>
<tr><td><b>Ctrl+Inicio</b>, <b>Ctrl+Fin</b></td><td>primera fila, última fila</td></tr></table>)";

constexpr char maintenance_keys[] = R"(
<table cellpadding="3" style="margin-top: 8px">
<tr><td><b>Enter</b>, <b>Tab</b></td><td>pasa al campo siguiente</td></tr>
<tr><td><b>Alt+C</b></td><td>confirma y guarda</td></tr>
<tr><td><b>Esc</b></td><td>sale; lo que no se confirmó se descarta</td></tr>
<tr><td><b>F7</b>, <b>F8</b></td><td>registro anterior, registro siguiente</td></tr>
<tr><td><b>Ctrl+Inicio</b>, <b>Ctrl+Fin</b></td><td>primer registro, último registro</td></tr></table>)";

// The pointers go straight into string concatenation, so none may be null. That is why an entry
// without key help gets an empty literal.
struct Topic {
    int id;
    const char* title;
    const char* text;
    const char* keys = "";
};

// An entry's text lands unescaped inside one paragraph: inline tags such as bold are fine, block
// tags are not, and a literal ampersand must be written as an entity. Ids must be unique, as the
// first match wins.
constexpr Topic topics[] = {
    {262585, "Seleccionar Puesto",
     "Elija un puesto de trabajo. Para acortar la lista, escriba el comienzo de su código o de su nombre.",
     list_keys},
    {262178, "Seleccionar Sucursal",
     "Elija una sucursal. Para acortar la lista, escriba el menor código que le interesa o el comienzo del "
     "nombre.",
     list_keys},
    {263271, "Exportación a un archivo",
     "Escriba el nombre del archivo, o búsquelo con <b>F4</b>, y elija el formato. La extensión se agrega "
     "sola, "
     "y un nombre sin carpeta queda en la carpeta del programa. <b>Alt+C</b> confirma y <b>Esc</b> cancela."},
    {139, "Puestos",
     "Registra los puestos de trabajo. Un nombre que ya existe muestra ese puesto para modificarlo; uno "
     "nuevo "
     "lo agrega. Cada puesto pertenece a una sucursal, que puede buscar con <b>F4</b>.",
     maintenance_keys},
    {54, "Sucursal",
     "Registra las sucursales. «EFactur» es la carpeta que contiene a EFACTUR, donde se guardan los "
     "comprobantes. El código equivalente DGI, si no es 0, es el número de sucursal que se informa a DGI.",
     maintenance_keys},
    {327855, "Código de sucursal",
     "El número, de hasta tres cifras, que identifica a la sucursal. El botón derecho sobre el campo abre la "
     "calculadora."},
    {329429, "RUT de la sucursal",
     "El RUT propio de la sucursal. Si queda en blanco se usa el de la empresa."},
    {330168, "Carpeta Fotoper",
     "La carpeta que contiene a FOTOPER, por ejemplo C:\\IMAGENES\\. Vale para los puestos de la sucursal "
     "que no "
     "tienen una propia."},
    {330169, "Carpeta Fotopro",
     "La carpeta que contiene a FOTOPRO, donde están los logos de las sucursales, por ejemplo "
     "C:\\IMAGENES\\. "
     "Vale para los puestos de la sucursal que no tienen una propia."},
    {329728, "Confirmación del TMOV",
     "Indica si el origen de un TMOV puede confirmarlo. Si no se elige nada, vale No. El Demonio no usa este "
     "dato."},
};

}  // namespace

HelpPage help_page(int topic) {
    for (const Topic& known : topics) {
        if (known.id == topic) {
            // The first operand has to be a std::string, because two plain character pointers
            // cannot be added. Topic 327855 has no key help, so its page ends with the closing
            // paragraph tag.
            return {known.title, std::string("<p>") + known.text + "</p>" + known.keys};
        }
    }
    // daemon_help_topic, 263519, has no entry in the table and arrives here like an unknown
    // number.
    return {"El Demonio", daemon_text};
}

}  // namespace demonio
