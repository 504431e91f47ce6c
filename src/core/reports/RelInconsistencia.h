// The inconsistency listing of a load (payroll import, balance load,
// identification-key import, processed guides: file kinds 1, 2, 4, 5): a line
// per stored inconsistency with its record, content, line, message and worker,
// under a company heading repeated at each change of employer inscription. The
// closing's listing (TRelInconsistenciaFechamento) shares the layout.
#pragma once

#include <functional>
#include <string>

#include "base/Datas.h"
#include "reports/Emissao.h"
#include "reports/Relatorio.h"
#include "reports/SituacaoRelatorio.h"

namespace tuvo {

class TIbxUtils;
class TInconsistencia;

class TRelInconsistencia {
 public:
  static constexpr const char* Titulo = "RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA";

  explicit TRelInconsistencia(TIbxUtils& sessao);
  virtual ~TRelInconsistencia();

  // Lists the inconsistencies of the kind (1, 2, 4 or 5). SemDados when there is
  // none; ErroBanco on a database error.
  SituacaoRelatorio Montar(int tipoArquivo, const TEmissao& emissao);

  TRelatorio& Relatorio() { return relatorio_; }

  // "FOLHA DE PAGAMENTO", "ARQUIVO SALDO RESCISÓRIO", "ARQUIVO GUIAS PARA
  // RECOLHIMENTO", "ARQUIVO GUIAS PROCESSADAS"; empty for any other kind.
  static std::string TextoTipoArquivo(int tipoArquivo);

  // What the pro-rata placeholders of messages 201 and 372 are filled with.
  struct TProrata {
    std::string faixaCurta;  // "lowest à highest"
    std::string faixaLonga;  // "(entre lowest e highest)"
    TDataHora dataEdital = DataNula;
  };
  // The "CÓDIGO - DESCRIÇÃO DO ERRO" text of a row: number, " - " and the
  // catalogue text with its placeholders filled. Load listing: message 201's
  // first "&" becomes the short range (the range follows after a blank when the
  // text has no "&"); message 372's first two "&" become the content's month
  // and year ("MM/YYYY" of its first six characters, what there is of them)
  // and the edition date. Closing listing: message 201 is followed by the long
  // range.
  static std::string DescricaoErro(int numero, const std::string& texto, const std::string& conteudo, bool fechamento,
                                   const TProrata& prorata);
  // The "EMPRESA: " heading of an employer; empty for a blank inscription.
  static std::string CabecalhoEmpresa(const std::string& tipo, const std::string& inscricao, const std::string& nome);

 protected:
  // Walks the rows of a listing: calls its argument once per row, with that
  // row's fields current in the listing object.
  using TPercorrer = std::function<void(const std::function<void()>&)>;
  // The listing of the rows `percorrer` walks in `lista`, with the responsible
  // label given (the closing) or taken from the first row (the loads). A
  // database error raised while walking gives ErroBanco.
  SituacaoRelatorio MontarDe(TInconsistencia& lista, const TPercorrer& percorrer, bool fechamento,
                             const std::string& titulo, const std::string& textoTipo, const std::string& responsavel,
                             const TEmissao& emissao);

  TIbxUtils& sessao_;
  TRelatorio relatorio_;
};

}  // namespace tuvo
