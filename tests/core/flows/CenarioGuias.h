// A small database of generated files and guides for the consultation tests
// (flows, commands, windows, screenshots): employers BETA (two links in state 3)
// and GAMA (one link in state 2), an acknowledged rescission file with a
// processed and an unprocessed guide of BETA, a rescission file without a
// protocol with an unprocessed guide of GAMA, and one file of each other kind
// the generated-files control lists, plus a processed-guides file it does not.
#pragma once

#include <string>
#include <utility>

#include "core/tree/CenarioArvore.h"

namespace tuvo::teste {

// Plain aggregate of names and keys. The static constants name the rows that Inserir seeds, and
// the consultation tests compare query results against them, so changing a constant changes what
// those tests expect.
struct TCenarioGuias {
  // Files.
  static constexpr const char* ArqReconhecido = "202403011030150001234567890001";   // kind 3, protocol
  static constexpr const char* ArqSemProtocolo = "202403021030150001234567890002";  // kind 3
  static constexpr const char* ArqPago = "202403031030150001234567890003";          // kind 9
  static constexpr const char* ArqReenvio = "202403041030150001234567890004";       // kind 6
  static constexpr const char* ArqSaldo = "202403051030150001234567890005";         // kind 7
  static constexpr const char* ArqRetorno = "202403061030150001234567890006";       // kind 5: not listed
  // Stored only on ArqReconhecido. The protocol search cases build their keys from it, so it must
  // differ from every other file's protocol.
  static constexpr const char* Protocolo = "ABCDEFGH12345678ABCDEFGH12345678";
  // Guides: BETA processed (ANA), BETA unprocessed (ANA, BRUNO), GAMA unprocessed (CARLA).
  static constexpr const char* GuiaProcessada = "858100000019123456789010999999999997000000000019";
  static constexpr const char* GuiaAberta = "858200000027123456789010999999999997000000000027";
  static constexpr const char* GuiaGama = "858300000035123456789010999999999997000000000035";

  // The link keys are instance members, so tests read them as cenario.ana and so on. One key feeds
  // a person's link, guide worker rows and sending worker rows, which keeps that person's PIS,
  // category and admission equal across the tables. ana and bruno share CnpjB; carla uses CnpjC.
  TChaveVinculo ana = Chave(CnpjB, PisA, 1, D(1, 2, 2010));
  TChaveVinculo bruno = Chave(CnpjB, PisB, 1, D(1, 3, 2012));
  TChaveVinculo carla = Chave(CnpjC, PisC, 7, D(1, 4, 2014));

  // Adds one register row. An empty id, protocol, name, served flag or valid flag becomes SQL NULL
  // through q rather than an empty literal. The send date is filled only when a protocol is given.
  // geracao is spliced between quotes as it stands, so callers pass plain timestamps. The
  // parameters take served before valid, the reverse of the column order.
  static void InserirArquivo(TBancoTeste& db, const std::string& id, int tipo, const std::string& protocolo,
                             const std::string& geracao, const std::string& nome, const std::string& atendido = "",
                             const std::string& valido = "") {
    auto q = [](const std::string& t) { return t.empty() ? std::string("NULL") : TUtilitarios::SQLTexto(t); };
    db.Executar(
        "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO, "
        "NM_ARQUIVO, DT_GERACAO_ARQUIVO, IC_ARQUIVO_VALIDO, IC_ARQUIVO_ATENDIDO) VALUES (" +
        q(id) + ", " + q(protocolo) + ", " + (protocolo.empty() ? "NULL" : "'2024-03-10 09:00:00'") + ", " +
        std::to_string(tipo) + ", " + q(nome) + ", '" + geracao + "', " + q(valido) + ", " + q(atendido) + ")");
  }

  // Adds a totalizing guide with inscription type 1 and a fixed collection date. When processada
  // is true, both the settlement and processing dates are filled; when false, both are NULL, and
  // this is how the processed and payable modes tell guides apart.
  static void InserirGuia(TBancoTeste& db, const std::string& codigo, const std::string& arquivo, int64_t inscricao,
                          const std::string& nome, double total, bool processada) {
    db.Executar(
        "INSERT INTO ZQMTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) "
        "VALUES (" +
        TUtilitarios::SQLTexto(codigo) + ", " + TUtilitarios::SQLTexto(arquivo) + ", 1, " + std::to_string(inscricao) +
        ", " + TUtilitarios::SQLTexto(nome) + ", '2024-03-15', " +
        (processada ? "'2024-03-20', '2024-03-21'" : "NULL, NULL") + ", " + TUtilitarios::SQLValor(total) + ")");
  }

  // A worker row with a deposit and a JAM amount on the rescission month.
  static void InserirTrabalhadorGuia(TBancoTeste& db, const std::string& codigo, const TChaveVinculo& c,
                                     const std::string& nome, double deposito, double jam) {
    // Worker guide rows carry no file identifier or inscription. They reach their employer and
    // file only through CO_BARRAS on the totalizing guide, and the contractual fine column is
    // always NULL.
    db.Executar(
        "INSERT INTO ZQMTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
        "NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_MULTA_CNTRO_MULTA_RESCISORIA) VALUES (" +
        TUtilitarios::SQLTexto(codigo) + ", " + std::to_string(c.Pis) + ", " +
        TChaveVinculo::SQLData(c.DataAdmissao()) + ", " + std::to_string(c.Categoria) + ", " +
        TUtilitarios::SQLTexto(nome) + ", " + TUtilitarios::SQLValor(deposito) + ", " + TUtilitarios::SQLValor(jam) +
        ", NULL)");
  }

  // One sending-employer row per file and employer. Unlike in InserirArquivo, an empty codigo goes
  // straight through SQLTexto instead of being mapped to NULL here.
  static void InserirEnvio(TBancoTeste& db, const std::string& arquivo, int64_t inscricao, const std::string& nome,
                           double total, const std::string& codigo) {
    db.Executar(
        "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
        "NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (" +
        TUtilitarios::SQLTexto(arquivo) + ", 1, " + std::to_string(inscricao) + ", " + TUtilitarios::SQLTexto(nome) +
        ", " + TUtilitarios::SQLValor(total) + ", " + TUtilitarios::SQLTexto(codigo) + ", '2024-03-15')");
  }

  // The employer inscription comes from the link key rather than a parameter, so a worker's
  // sending row always names the key's own employer.
  static void InserirEnvioTrabalhador(TBancoTeste& db, const std::string& arquivo, const TChaveVinculo& c,
                                      const std::string& nome, double total) {
    db.Executar(
        "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
        "NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO) VALUES (" +
        TUtilitarios::SQLTexto(arquivo) + ", 1, " + std::to_string(c.Inscricao) + ", " + std::to_string(c.Pis) + ", " +
        std::to_string(c.Categoria) + ", " + TChaveVinculo::SQLData(c.DataAdmissao()) + ", " +
        TUtilitarios::SQLTexto(nome) + ", " + TUtilitarios::SQLValor(total) + ")");
  }

  // Rows are seeded in reference order: the responsible party, employers, workers and links first,
  // then files. The kind 5 register entry comes before its file, guides come after their files,
  // and worker guide rows come after their guides.
  void Inserir(TBancoTeste& db) const {
    InserirResponsavel(db);
    InserirEmpresa(db, 1, CnpjB, "E", "BETA COMERCIO");
    InserirEmpresa(db, 1, CnpjC, "E", "GAMA SERVICOS");
    InserirTrabalhador(db, PisA, "ANA LIMA");
    InserirTrabalhador(db, PisB, "BRUNO COSTA");
    InserirTrabalhador(db, PisC, "CARLA DIAS");
    InserirVinculo(db, ana, VinculoParticipavel(3, ana.DataAdmissao()));
    InserirVinculo(db, bruno, VinculoParticipavel(3, bruno.DataAdmissao()));
    // carla's link is left in state 2 while ana and bruno are in state 3, so the delete tests can
    // tell which links change.
    InserirVinculo(db, carla, VinculoParticipavel(2, carla.DataAdmissao()));

    // Served and valid are both S, and because a protocol is given, the send date is set as well.
    InserirArquivo(db, ArqReconhecido, 3, Protocolo, "2024-03-01 10:30:15", "/arquivos/GuiaTUVO.ZUT", "S", "S");
    // With no protocol, CO_PROTOCOLO and its send date stay NULL. This file also gets no stored
    // lines, so it cannot be written again.
    InserirArquivo(db, ArqSemProtocolo, 3, "", "2024-03-02 10:30:15", "/arquivos/GuiaTUVO2.ZUT");
    InserirArquivo(db, ArqPago, 9, "PAGO0000111122223333444455556666", "2024-03-03 10:30:15", "/arquivos/Pagas.ZU");
    // Served is S and valid is N; the listing test reads these back as Atendido S and Valido N.
    InserirArquivo(db, ArqReenvio, 6, "", "2024-03-04 10:30:15", "/arquivos/Reenvio.ZUT", "S", "N");
    InserirArquivo(db, ArqSaldo, 7, "", "2024-03-05 10:30:15", "/arquivos/SolicitacaoIS.ZUT");
    // A kind the register knows but the control does not list.
    db.Executar(
        "UPDATE OR INSERT INTO ZQMTBT12_TIPO_ARQUIVO (NU_ARQUIVO, DE_ARQUIVO) VALUES (5, 'Retorno de Guias') "
        "MATCHING (NU_ARQUIVO)");
    // Its protocol belongs to this file alone, so a protocol search on it finds only an unlisted
    // kind.
    InserirArquivo(db, ArqRetorno, 5, "RETORNO00000000000000000000000000", "2024-03-06 10:30:15", "/arquivos/Ret.ZU");

    InserirGuia(db, GuiaProcessada, ArqReconhecido, CnpjB, "BETA COMERCIO", 1234.56, true);
    InserirGuia(db, GuiaAberta, ArqReconhecido, CnpjB, "BETA COMERCIO", 300.10, false);
    InserirGuia(db, GuiaGama, ArqSemProtocolo, CnpjC, "GAMA SERVICOS", 428.00, false);
    // Worker amounts add up to the guide totals: 1000.00 + 234.56 = 1234.56 here, 100.05 + 200.05
    // = 300.10 for the open guide, and 400.00 + 28.00 = 428.00 for GAMA. ANA is on both BETA
    // guides; BRUNO is only on the open one.
    InserirTrabalhadorGuia(db, GuiaProcessada, ana, "ANA LIMA", 1000.00, 234.56);
    InserirTrabalhadorGuia(db, GuiaAberta, ana, "ANA LIMA", 100.00, 0.05);
    InserirTrabalhadorGuia(db, GuiaAberta, bruno, "BRUNO COSTA", 200.00, 0.05);
    InserirTrabalhadorGuia(db, GuiaGama, carla, "CARLA DIAS", 400.00, 28.00);

    // BETA's sending total is the sum of its two guides, 1234.56 + 300.10 = 1534.66. The worker
    // totals split it: ANA gets 1234.56 + 100.05 = 1334.61 and BRUNO gets 200.05.
    InserirEnvio(db, ArqReconhecido, CnpjB, "BETA COMERCIO", 1534.66, GuiaProcessada);
    InserirEnvioTrabalhador(db, ArqReconhecido, ana, "ANA LIMA", 1334.61);
    InserirEnvioTrabalhador(db, ArqReconhecido, bruno, "BRUNO COSTA", 200.05);
    InserirEnvio(db, ArqSemProtocolo, CnpjC, "GAMA SERVICOS", 428.00, GuiaGama);
    InserirEnvioTrabalhador(db, ArqSemProtocolo, carla, "CARLA DIAS", 428.00);
    InserirEnvio(db, ArqPago, CnpjB, "BETA COMERCIO", 1234.56, GuiaProcessada);
    InserirEnvioTrabalhador(db, ArqPago, ana, "ANA LIMA", 1234.56);
    // The resend file gets an employer row but no worker rows, so its worker list comes back
    // empty.
    InserirEnvio(db, ArqReenvio, CnpjB, "BETA COMERCIO", 0, GuiaProcessada);
    // The balance file and the return file get sending rows with an empty guide code.
    InserirEnvio(db, ArqSaldo, CnpjC, "GAMA SERVICOS", 0, "");
    InserirEnvioTrabalhador(db, ArqSaldo, carla, "CARLA DIAS", 0);
    InserirEnvio(db, ArqRetorno, CnpjC, "GAMA SERVICOS", 0, "");
    // The acknowledged file's stored lines (header and trailer suffice to write it again).
    for (const auto& [numero, linha] : {std::pair{1, std::string("00") + std::string(531, '0')},
                                        std::pair{2, std::string("90") + std::string(531, '9')}})
      db.Executar(
          "INSERT INTO ZQMTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, DE_LINHA_ARQUIVO) VALUES (" +
          TUtilitarios::SQLTexto(ArqReconhecido) + ", " + std::to_string(numero) + ", " +
          TUtilitarios::SQLTexto(linha) + ")");
  }
};

}  // namespace tuvo::teste
