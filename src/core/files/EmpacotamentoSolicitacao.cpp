/*
 * Implements the request's registration, packing and choice of destination. Registrar adds the
 * generated-file row and lets the caller add its sent rows inside one TTransacaoNegocio. Empacotar
 * turns the lines into file bytes once and writes them in a working folder. It stages the optional
 * copy, builds the envelope beside the inner file, and only then moves the copy and the envelope
 * to their names. EmpacotarOuDesfazer deletes the registration by identificador when packing
 * fails, so the request is registered first and packed after.
 */
#include "files/EmpacotamentoSolicitacao.h"

#include <fstream>
#include <optional>

#include "base/ArquivoSaida.h"
#include "base/PastaTrabalho.h"
#include "base/Texto.h"
#include "domain/Responsavel.h"
#include "domain/TransacaoNegocio.h"
#include "envelope/Envelope.h"
#include "files/Arquivo.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo {

using U = TUtilitarios;

bool TEmpacotamentoSolicitacao::Registrar(TIbxUtils& sessao, TDataHora data,
                                          const std::function<bool(TProtocolo&)>& enviados) const {
  try {
    TTransacaoNegocio unidade(sessao);
    TProtocolo p(sessao);
    p.Identificador = identificador;
    p.TipoArquivo = tipoArquivo;
    p.NomeArquivo = destino.string();
    p.DataGeracao = data;
    // Returning before Confirmar leaves the unit unconfirmed: the request counts only once its
    // file row and every sent row were added.
    if (!p.Incluir() || !enviados(p)) return false;
    unidade.Confirmar();
    return true;
  } catch (const EBancoDados&) {
    return false;
  }
}

std::string TEmpacotamentoSolicitacao::Empacotar(const std::vector<std::string>& linhas, const TResponsavel& r) const {
  TPastaTrabalho pasta;
  const std::filesystem::path trabalho = pasta.Caminho();
  // Converted to Windows-1252 with CR LF once, so the inner file and the copy receive the same
  // bytes.
  const std::string conteudo = TArquivo::ConteudoArquivo(linhas);
  {
    std::ofstream f(trabalho / nomeInterno, std::ios::binary | std::ios::trunc);
    f << conteudo;
    f.flush();
    // Checking the stream after flush catches a failed open as well as a failed write.
    if (!f) return "0489";
  }
  // The copy is written beside its name now and takes it only with the
  // envelope: a failed packing leaves an earlier copy as it was.
  std::optional<TArquivoSaida> saidaCopia;
  if (!copia.empty()) {
    try {
      saidaCopia.emplace(copia, true);
      saidaCopia->Escrever(conteudo);
      saidaCopia->Concluir();
    } catch (const EArquivoSaida&) {
      return "0489";
    }
  }
  // The inscription keeps its digits and is zero-filled to 12 for type 2 and to 14 otherwise: type
  // 2 with "123456789" gives "000123456789".
  const std::vector<TBussinessInfo> info = {
      {"tparquivo", std::to_string(tipoArquivo)},
      {"tpresponsavel", std::to_string(r.TipoInscricao)},
      {"inscresponsavel", U::CompletarZeros(U::ApenasDigitos(r.Inscricao), r.TipoInscricao == 2 ? 12 : 14)},
      {"nomeresponsavel", r.RazaoSocial},
      {"nra", identificador}};
  const std::string nomeEnvelope = "envelope.zip";
  // A failure takes the envelope's own code when it reports one, else "0491".
  if (!GerarEnvelope(trabalho, nomeEnvelope, info, {nomeInterno})) {
    const std::string codigo = ErroEnvelope();
    return codigo.empty() ? "0491" : codigo;
  }
  // The chosen name is taken only by a whole envelope; the copy takes its name
  // right before, so that a failure leaves no envelope behind.
  try {
    TArquivoSaida saida(destino, true);
    saida.CopiarDe(trabalho / nomeEnvelope);
    saida.Concluir();
    // The copy is confirmed before the envelope; when the copy's rename fails, the envelope is
    // left unconfirmed and destino keeps what it had.
    if (saidaCopia) {
      try {
        saidaCopia->Confirmar();
      } catch (const EArquivoSaida&) {
        return "0489";
      }
    }
    saida.Confirmar();
  } catch (const EArquivoSaida&) {
    return "0491";
  }
  return {};
}

std::string TEmpacotamentoSolicitacao::EmpacotarOuDesfazer(TIbxUtils& sessao, const std::vector<std::string>& linhas,
                                                           const TResponsavel& responsavel) const {
  const std::string codigo = Empacotar(linhas, responsavel);
  if (!codigo.empty()) {
    TProtocolo p(sessao);
    p.Identificador = identificador;
    // Only the identificador is set, and it selects the request to delete; the packing's code is
    // returned whatever the delete does.
    p.Excluir();
  }
  return codigo;
}

std::optional<std::filesystem::path> TEmpacotamentoSolicitacao::EscolherDestino(ui::IEscolhaArquivo& escolha,
                                                                                const std::string& descricao,
                                                                                const std::string& subpasta,
                                                                                const std::string& nome) {
  ui::TPedidoArquivo pedido;
  pedido.modo = ui::ModoArquivo::Salvar;
  pedido.titulo = "Salvar " + descricao;
  pedido.filtro = descricao + "|*.ZUT";
  pedido.pasta = std::filesystem::path("Arquivos") / subpasta;
  pedido.nome = nome;
  pedido.extensaoPadrao = "ZUT";
  auto escolhido = escolha.Escolher(pedido);
  // A name that is blank after trimming is treated like a cancelled choice.
  if (!escolhido || texto::Aparar(escolhido->string()).empty()) return std::nullopt;
  return escolhido;
}

}  // namespace tuvo
