// The listing of the stored inconsistencies of a file kind, shared by
// "inconsistencies" and by "import-payroll" after a refused file: a readable
// listing with the catalogue text, or tab-separated lines for scripts.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace tuvo {
class TIbxUtils;
}

namespace tuvo::cli {

// One line per stored inconsistency of the kind, in the order they were
// recorded, six tab-separated fields and no header: the message number, the
// record type as stored, the line number (0 when none), the content
// right-trimmed, the employer inscription and the PIS (zero-filled to 14 and 11
// digits when they hold digits only, otherwise right-trimmed as recorded). Tabs
// and line breaks inside a field become blanks. Answers the number of lines.
size_t ImprimirInconsistenciasTsv(std::ostream& saida, TIbxUtils& sessao, int tipoArquivo);

// The same fields as a JSON array of objects ("message", "record", "line",
// "content", "inscription", "pis"), in recording order.
std::string InconsistenciasJson(TIbxUtils& sessao, int tipoArquivo);

// The same inconsistencies for a person: a count, then for each the line,
// record type, message number and catalogue text, the content and the
// employer and worker it names. Answers the number of inconsistencies.
size_t ImprimirInconsistencias(std::ostream& saida, TIbxUtils& sessao, int tipoArquivo);

// A field fit for one tab-separated column: right-trimmed, tabs and line breaks
// turned into blanks.
std::string CampoTsv(const std::string& texto);

}  // namespace tuvo::cli
