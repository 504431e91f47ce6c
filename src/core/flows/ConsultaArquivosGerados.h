// The generated-files control without the screen (message prefix "AE"): the
// files generated for the bank that the control lists (rescission files, paid
// rescission files, resend and balance requests), the employers and workers each
// carried, writing a rescission file again from its stored lines, deleting a
// file with everything registered under its identifier, and the search that
// resolves a protocol, an employer inscription or a worker PIS to files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "flows/ResultadoFormulario.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IEscolhaArquivo;
class IMensageiro;
}  // namespace ui

// One generated file as the control lists it.
struct TLinhaArquivoGerado {
  int Tipo = 0;  // NU_ARQUIVO: 3, 6, 7 or 9
  std::string Identificador;
  std::string Descricao;  // DE_ARQUIVO
  TDataHora DataGeracao = DataNula;
  std::string Nome;       // NM_ARQUIVO
  std::string Protocolo;  // CO_PROTOCOLO
  TDataHora DataEnvio = DataNula;
  std::string Valido;    // IC_ARQUIVO_VALIDO
  std::string Atendido;  // IC_ARQUIVO_ATENDIDO: "S" once the bank answered
};

// One employer carried by a file.
struct TEmpresaArquivo {
  int TipoInscricao = 0;
  int64_t Inscricao = 0;
  std::string RazaoSocial;
  TDataHora DataProcessamento = DataNula;
  double Total = 0;
  std::string CodigoBarras;
  TDataHora DataRecolhimento = DataNula;

  // A CNPJ formatted, a CEI in its 12 digits.
  std::string InscricaoFormatada() const;
};

// One worker carried by a file for an employer.
struct TTrabalhadorArquivo {
  int64_t Pis = 0;
  std::string Nome;
  TDataHora Admissao = DataNula;
  double Total = 0;
};

class TConsultaArquivosGerados {
 public:
  TConsultaArquivosGerados(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "AE";
  // The kinds the control lists.
  static const std::vector<int>& TiposListados();
  static bool Listado(int tipo);
  // What the screen offers for a kind: a worker tab (not for resend requests),
  // the protocol and collection-date boxes (rescission files), writing the
  // file again (kind 3 only).
  static bool TemTrabalhadores(int tipo) { return tipo != 6; }
  static bool MostraProtocolo(int tipo) { return tipo == 3 || tipo == 9; }
  static bool PodeSalvar(int tipo) { return tipo == 3; }

  // The files of the listed kinds, by generation date; nothing on a database
  // error.
  std::optional<std::vector<TLinhaArquivoGerado>> Arquivos();
  // The employers of a file by inscription type, inscription and name; the
  // distinct workers of one of them by PIS and name. Nothing on a database error.
  std::optional<std::vector<TEmpresaArquivo>> Empresas(const std::string& identificador);
  std::optional<std::vector<TTrabalhadorArquivo>> Trabalhadores(const std::string& identificador, int64_t inscricao);

  // "Salvar Arquivo": the file's stored lines ("AE0306" when they are not all
  // stored), the place chosen through the port (cancelled: nothing done), and,
  // in one transaction, the rescission file writer with the payment data of the
  // file's guides and the new name on the file's record; "AE0485" ("salvo")
  // after the commit. The writer's refusal is shown as "AE" + its code; a
  // database failure as "AE0144". `nome` receives the new name.
  TResultadoFormulario Salvar(const std::string& identificador, ui::IEscolhaArquivo& escolha,
                              std::filesystem::path* nome = nullptr);

  // "Excluir": an identifier that names no file is refused with "AE0092";
  // otherwise the question "AE0036" (No by default) and, on Yes, in one
  // transaction the file's employer and worker guides, its stored lines, sent
  // employers and workers and its record; "AE0068" after the commit, "AE0258"
  // (everything rolled back) when any of it failed.
  TResultadoFormulario Excluir(const std::string& identificador);

  // The files a tagged search key names ("PROTOCOLO-", "INSCRICAO-",
  // "PIS/PASEP-" and the value, cut at its first blank): those whose protocol
  // is the value, or that carried an employer of that inscription or a worker
  // of that PIS, ordered by kind description and protocol. Only files of the
  // listed kinds are answered. Nothing found shows "AE0092"; files found only
  // of other kinds show "AE0348"; `codigo` then holds the code. Another key
  // (a name, searched in the screen's lists) answers no file and shows nothing.
  struct TBusca {
    std::vector<TLinhaArquivoGerado> arquivos;
    std::string codigo;
  };
  TBusca Localizar(const std::string& chave);
  // Whether a tagged key names files (protocol, inscription, PIS).
  static bool ChaveDeArquivo(const std::string& chave);

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
