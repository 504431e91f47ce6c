#include "SaidaPdf.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <system_error>

#include "DocumentoRelatorio.h"
#include "app/PontoParada.h"

namespace tuvo::relatorios {

namespace fs = std::filesystem;

ResultadoPdf TSaidaPdf::Gravar(const TDocumentoRelatorio& documento, const fs::path& arquivo, std::string& erro,
                               const std::atomic<bool>* cancelar) {
  erro.clear();
  const fs::path destino = fs::absolute(arquivo);
  QTemporaryFile temporario(
      QString::fromStdString((destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX.tmp")).string()));
  if (!temporario.open()) {
    erro = "Não foi possível criar o arquivo " + destino.string() + ": " + temporario.errorString().toStdString();
    return ResultadoPdf::Erro;
  }
  temporario.close();
  bool cancelado = false;
  {
    QPdfWriter escritor(temporario.fileName());
    escritor.setResolution(Resolucao);
    escritor.setPageLayout(documento.Layout());
    escritor.setTitle(QString::fromStdString(documento.Relatorio().titulo));
    escritor.setCreator(QStringLiteral("TUVO Eletrônica"));
    QPainter p;
    if (!p.begin(&escritor)) {
      erro = "Não foi possível gravar o arquivo " + destino.string();
      return ResultadoPdf::Erro;
    }
    for (int i = 0; i < documento.Paginas(); ++i) {
      if (i == 0) PontoDeParada("relatorio-desenhando");
      if (cancelar && cancelar->load()) {
        cancelado = true;
        break;
      }
      if (i > 0) escritor.newPage();
      documento.DesenharPagina(p, i);
    }
    if (!p.end() && !cancelado) {
      erro = "Não foi possível gravar o arquivo " + destino.string();
      return ResultadoPdf::Erro;
    }
  }
  if (cancelado) return ResultadoPdf::Cancelado;
  std::error_code ec;
  if (fs::file_size(temporario.fileName().toStdString(), ec) == 0 || ec) {
    erro = "Não foi possível gravar o arquivo " + destino.string();
    return ResultadoPdf::Erro;
  }
  fs::rename(temporario.fileName().toStdString(), destino, ec);
  if (ec) {
    erro = "Não foi possível gravar o arquivo " + destino.string() + ": " + ec.message();
    return ResultadoPdf::Erro;
  }
  temporario.setAutoRemove(false);
  return ResultadoPdf::Gravado;
}

}  // namespace tuvo::relatorios
