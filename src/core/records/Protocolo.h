// The register of the files generated for the bank (ZQMTBG13_ARQUIVO, one row per
// 30-digit file identifier) and the gateway to what each file carries: its stored
// lines (ZQMTBG14_OCORRENCIA_GUIA), its sent employers (ZQMTBG15_ENVIO_EMPRESA)
// and sent workers (ZQMTBG16_ENVIO_EMPREGADO). The closing, the balance and
// resend requests register here; the bank's answers mark the entry; the
// generated-files control lists and deletes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "persistence/Negocio.h"
#include "persistence/Resultado.h"

namespace tuvo {

class TLoteInsercoes;

class TProtocolo : public TNegocio {
 public:
  // Characters of a file identifier as every table stores it
  // (NU_IDENTIFICADOR_ARQUIVO).
  static constexpr size_t TamanhoIdentificador = 30;

  explicit TProtocolo(TIbxUtils& sessao);
  ~TProtocolo() override;

  // Identifier "1", type 0, dates DataNula, every text empty.
  void Inicializar() override;
  void Limpar() override {}
  void CarregarCampos() override;

  // --------------------------------------------------------------- register
  // Loads set "0144" and answer false on a database error; writes answer false
  // on a database error and set no message code.

  // The entry of Identificador; true when it exists.
  bool CarregarPorIdentificador();
  // The entries of the given file types (every entry for an empty list), ordered
  // by the type's description; true when there is at least one.
  bool CarregarPorTipos(const std::vector<int>& tipos);
  // The entries whose protocol is the text, or that carried an employer of the
  // inscription, or a worker of the PIS; ordered by the type's description and
  // the protocol. True when the query ran.
  bool CarregarPorProtocolo(const std::string& protocolo);
  bool CarregarPorEmpresaEnviada(int64_t inscricao);
  bool CarregarPorEmpregadoEnviado(int64_t pis);
  // Inserts the entry of the fields (identifier, protocol code, sending date and
  // time, type, name, generation date and time). A type not above 0 is first
  // looked up by DescricaoTipo in ZQMTBT12_TIPO_ARQUIVO.
  bool Incluir();
  // Writes every column of the entry of Identificador: the sending date without
  // its time, the generation date with it.
  bool Atualizar();
  // Deletes the entry of Identificador with its stored lines, sent employers and
  // sent workers, as one unit inside the caller's transaction or in one of its
  // own. True when the entry existed.
  bool Excluir();
  // Marks the entry of Identificador as answered by the bank: valid "S" or "N",
  // generation date the given date, or the server's current day when the date is
  // not above 0. False, writing nothing, when the entry does not exist.
  bool MarcarValidade(bool valido, TDataHora data);

  // ------------------------------------------------------------ stored lines

  // Stores one line of the generated file, as the text it was built as (each
  // character one Windows-1252 byte in the file). The statement is prepared
  // once per session, so storing a whole file costs one execution per line.
  bool IncluirLinha(const std::string& identificador, int numero, const std::string& linha);
  // The file's stored lines are complete: there is at least one, the first
  // starts with "00" and the last with "90". False on a database error.
  bool LinhasCompletas(const std::string& identificador);

  // -------------------------------------------------- sent employers, workers

  // Inserts the file's row of one employer; name, bar code and payment date are
  // written when given (not blank, above 0). The database numbers the row
  // (NU_ENVIO_EMPRESA).
  bool IncluirEmpresaEnviada(const std::string& identificador, int tipoInscricao, TDataHora dataRecolhimento,
                             const std::string& codigoBarras, const std::string& nome, int64_t inscricao);
  // Updates the file's row of the employer with the values given (name and bar
  // code not blank, total not 0, date above 0); the others keep their values.
  bool AtualizarEmpresaEnviada(const std::string& identificador, int tipoInscricao, TDataHora dataRecolhimento,
                               const std::string& codigoBarras, double total, const std::string& nome,
                               int64_t inscricao);
  // Inserts the file's row of one worker link; name, movement code and movement
  // date when given, the total when not 0. The row takes the number of its sent
  // employer (the file's ZQMTBG15_ENVIO_EMPRESA row of the same inscription), so
  // that it joins its employer: false, writing nothing, when the employer was
  // not inserted first. The statement is prepared once per session (one
  // execution per worker).
  bool IncluirEmpregadoEnviado(const std::string& identificador, int tipoInscricao, int64_t inscricao, int64_t pis,
                               int categoria, TDataHora dataAdmissao, const std::string& nome, double total,
                               const std::string& codigoMovimentacao, TDataHora dataMovimentacao);

  // The file's lines and sent workers grouped (the closing at scale): the kinds
  // of the two tables in `lote`, then rows queued on them, the same rows
  // IncluirLinha and IncluirEmpregadoEnviado insert, sent when the caller
  // sends the group. A sent worker is queued under the number of its employer's
  // row, as NumerosEmpresasEnviadas answers it once the employers are stored.
  struct TTiposLote {
    size_t linhas = 0, empregados = 0;
  };
  static TTiposLote TiposLote(TLoteInsercoes& lote);
  static void AcrescentarLinha(TLoteInsercoes& lote, const TTiposLote& tipos, const std::string& identificador,
                               int numero, const std::string& linha);
  static void AcrescentarEmpregadoEnviado(TLoteInsercoes& lote, const TTiposLote& tipos,
                                          const std::string& identificador, int tipoInscricao, int64_t inscricao,
                                          int64_t numeroEmpresa, int64_t pis, int categoria, TDataHora dataAdmissao,
                                          const std::string& nome, double total, const std::string& codigoMovimentacao,
                                          TDataHora dataMovimentacao);
  // The number of each sent employer row of the file by inscription type and
  // number (the greatest when there are several, as IncluirEmpregadoEnviado
  // takes it). Database errors are raised.
  std::map<std::pair<int, int64_t>, int64_t> NumerosEmpresasEnviadas(const std::string& identificador);
  // Sets the total of every sent employer of Identificador that has sent workers
  // to the sum of its workers' totals (NULL when the sum is 0). Database errors
  // are raised, so that the caller's transaction is rolled back.
  bool RecalcularTotais();
  // Sets the processing date of every sent employer of Identificador.
  bool MarcarProcessamento(TDataHora data);
  // The file's sent employers (NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO,
  // NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA,
  // DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO); none on a database error.
  PResultado EmpresasEnviadas(const std::string& identificador);
  // The distinct sent workers of one employer inscription in the file
  // (NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO,
  // NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO); none on a database error.
  PResultado TrabalhadoresEnviados(const std::string& identificador, int64_t inscricao);

  // ----------------------------------------------------------------- fields

  std::string Identificador = "1";   // NU_IDENTIFICADOR_ARQUIVO (trimmed when read)
  std::string CodigoProtocolo;       // CO_PROTOCOLO
  TDataHora DataEnvio = DataNula;    // DT_ENVIO_PROTOCOLO
  int TipoArquivo = 0;               // NU_ARQUIVO (ZQMTBT12_TIPO_ARQUIVO)
  std::string NomeArquivo;           // NM_ARQUIVO
  std::string DescricaoTipo;         // DE_ARQUIVO (read only)
  std::string Valido;                // IC_ARQUIVO_VALIDO: "S" / "N"
  std::string Atendido;              // IC_ARQUIVO_ATENDIDO
  TDataHora DataGeracao = DataNula;  // DT_GERACAO_ARQUIVO
};

}  // namespace tuvo
