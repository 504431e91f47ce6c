/*
 * Writes every page of a report document as a PDF and answers Gravado, Cancelado or Erro, filling
 * the message on error. The steps run in order: open the output file's temporary, wrap its
 * descriptor in a QFile, draw each page with a painter on a QPdfWriter, flush and close the
 * device, then Confirmar puts the file in place.
 */
#include "SaidaPdf.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

#include "DocumentoRelatorio.h"
#include "base/ArquivoSaida.h"
#include "base/PontoParada.h"

namespace tuvo::relatorios {

namespace fs = std::filesystem;

ResultadoPdf TSaidaPdf::Gravar(const TDocumentoRelatorio& documento, const fs::path& arquivo, std::string& erro,
                               const std::atomic<bool>* cancelar) {
  erro.clear();
  const fs::path destino = fs::absolute(arquivo);
  std::optional<TArquivoSaida> saida;
  try {
    saida.emplace(destino, true);
  } catch (const EArquivoSaida& e) {
    erro = e.what();
    return ResultadoPdf::Erro;
  }
  const std::string falha = "Não foi possível gravar o arquivo " + destino.string();
  // The writer draws into the exclusive temporary's descriptor: Qt never
  // opens a path.
  QFile dispositivo;
  if (!dispositivo.open(saida->Descritor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    erro = falha;
    return ResultadoPdf::Erro;
  }
  bool cancelado = false;
  {
    QPdfWriter escritor(&dispositivo);
    escritor.setResolution(Resolucao);
    escritor.setPageLayout(documento.Layout());
    escritor.setTitle(QString::fromStdString(documento.Relatorio().titulo));
    escritor.setCreator(QStringLiteral("TUVO Eletrônica"));
    QPainter p;
    if (!p.begin(&escritor)) {
      erro = falha;
      return ResultadoPdf::Erro;
    }
    for (int i = 0; i < documento.Paginas(); ++i) {
      if (i == 0) PontoDeParada("relatorio-desenhando");
      // Cancellation is checked before each page, the first included. A cancelled write still ends
      // the painter, but a failure there is not reported.
      if (cancelar && cancelar->load()) {
        cancelado = true;
        break;
      }
      if (i > 0) escritor.newPage();
      documento.DesenharPagina(p, i);
    }
    if (!p.end() && !cancelado) {
      erro = falha;
      return ResultadoPdf::Erro;
    }
  }
  // A cancelled write never reaches Confirmar.
  if (cancelado) return ResultadoPdf::Cancelado;
  // Everything the writer buffered reaches the temporary before it is flushed
  // to the disk.
  if (!dispositivo.flush() || dispositivo.error() != QFileDevice::NoError || dispositivo.size() == 0) {
    erro = falha;
    return ResultadoPdf::Erro;
  }
  dispositivo.close();  // the descriptor stays the writer's to flush and close
  try {
    saida->Confirmar();
  } catch (const EArquivoSaida& e) {
    erro = e.what();
    return ResultadoPdf::Erro;
  }
  return ResultadoPdf::Gravado;
}

}  // namespace tuvo::relatorios
