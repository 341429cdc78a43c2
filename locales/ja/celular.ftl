### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = 写真とビデオ
cat-mensagens = メッセージ
cat-whatsapp = WhatsApp
cat-contatos = 連絡先
cat-chamadas = 通話
cat-gravacoes = 録音
cat-arquivos = ファイル

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = 着信
chamada-feita = 発信
chamada-perdida = 不在着信
chamada-recusada = 拒否

## Nomes genéricos

celular = スマートフォン
celular-android = Android スマートフォン
sem-nome = 名前なし
conversa-sem-titulo = 会話
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %Y/%m/%d %H:%M

## Pastas

pasta-sem-data = 日付なし
pasta-apagadas = 最近削除した項目
pasta-lixeira = ゴミ箱
pasta-anexos = 添付ファイル
pasta-nao-existe = フォルダー { $pasta } は存在しません
pasta-destino-invalida = 選んだ保存先は有効なフォルダーのパスではありません

## Arquivos de um salvamento

arquivo-relatorio = レポート
arquivo-todas-conversas = すべての会話
arquivo-contatos = 連絡先
arquivo-chamadas = 通話履歴

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = 名前|会社|電話番号|メール
csv-chamadas = 日時|種類|番号|名前|通話時間 (秒)

## Erros

erro-io = ファイルを読み書きできませんでした: { $detalhe }
erro-nao-e-backup = このフォルダーは PC で作成された iPhone のバックアップではないようです ({ $detalhe })。
erro-backup-incompleto = このバックアップは途中で終わっています。idevicebackup2（Debian パッケージ libimobiledevice-utils）で新しいバックアップを作成してください。iPhone をケーブルでつないで { "idevicebackup2 backup --full" } に続けてフォルダを指定して実行し、もう一度お試しください。
erro-pede-senha = このバックアップは暗号化されています。暗号化を有効にしたときに設定したパスワードを入力してください。
erro-senha-errada = このパスワードではバックアップを開けません。大文字と小文字を確認して、もう一度お試しください。
erro-formato = 認識できない形式のファイルがありました: { $detalhe }
erro-banco = スマートフォンのデータベースを読み込めませんでした: { $detalhe }
erro-adb = ケーブル経由でスマートフォンと通信できませんでした: { $detalhe }
erro-cancelado = キャンセルしました。

## Android e adb

adb-resposta-invalida = adb からの応答が無効です
adb-resposta-inesperada = adb から予期しない応答がありました
adb-recusou = スマートフォンが要求を拒否しました
adb-celular-saiu = 応答が終わる前にスマートフォンの接続が切れました
adb-celular-calado = スマートフォンが応答しなくなりました
adb-pedido-calado = スマートフォンはこの要求に応答しませんでした(ほかの要求にはまだ応答しています)
adb-comando-interrompido = 応答が終わる前にスマートフォンがコマンドを中断しました
android-nao-libera = この端末では許可されていません

## Ferramentas do Google (adb)

ferramentas-falha-download = Google のツールをダウンロードできませんでした: { $detalhe }
ferramentas-sem-adb = Google のパッケージに adb が含まれていません

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db に Files テーブルがありません
backup-arquivo-sem-chave = 暗号化されたバックアップ内に鍵のないファイルがあります
backup-arquivo-sumiu = ファイルがバックアップ内にもうありません
backup-blocos-incompletos = 暗号化されたファイルのサイズがブロック単位になっていません

## Avisos da leitura

aviso-android-contatos = このスマートフォンはケーブル経由で連絡先を渡しません。連絡先は通常 Google アカウントにあります (https://contacts.google.com)。
aviso-android-mensagens = このスマートフォンはケーブル経由で SMS メッセージを渡しません (最近の多くの機種で起こります)。
aviso-android-chamadas = このスマートフォンはケーブル経由で通話履歴を渡しません。
aviso-android-contatos-incompleto = スマートフォンの連絡先をすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-android-mensagens-incompleto = スマートフォンのSMSメッセージをすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-android-chamadas-incompleto = スマートフォンの通話履歴をすべては読み込めませんでした。読み込めた通話は残してあります: { $detalhe }
aviso-android-whatsapp = Android の WhatsApp は会話を暗号化して保存しています。このアプリは写真、音声、ビデオ、書類を保存します。テキストメッセージは WhatsApp 自体のバックアップで復元できます。
aviso-android-pasta-ilegivel = スマートフォンのフォルダーのうち { $n } 件を最後まで読み込めず、その中身は分析から外れました。最初のもの: { $pasta }
aviso-android-pastas-demais = スマートフォンのフォルダーとファイルが多すぎて最後まで読み込めず、{ $pasta } で検索を止めました。そこまでに見つかったものは分析に含まれ、残りは外れました。
aviso-iphone-contatos = 連絡先を読み込めませんでした: { $detalhe }
aviso-iphone-mensagens = メッセージを読み込めませんでした: { $detalhe }
aviso-iphone-whatsapp = WhatsApp の会話を読み込めませんでした: { $detalhe }
aviso-iphone-chamadas = 通話履歴を読み込めませんでした: { $detalhe }
aviso-iphone-fotos = 写真ライブラリを読み込めませんでした (写真はファイルの日付で保存されます): { $detalhe }
aviso-iphone-contatos-incompleto = 連絡先をすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-iphone-mensagens-incompleto = メッセージをすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-iphone-whatsapp-incompleto = WhatsApp の会話をすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-iphone-chamadas-incompleto = 通話履歴をすべては読み込めませんでした。読み込めた分は残してあります: { $detalhe }
aviso-iphone-fotos-incompleto = 写真ライブラリをすべては読み込めませんでした (写真はすべて保存されます。一部はファイルの日付で保存されます): { $detalhe }
aviso-iphone-manifesto-incompleto = バックアップのファイル一覧をすべては読み込めませんでした。項目を読み込めなかったファイルは含まれていません: { $detalhe }
aviso-pasta-ilegivel = 読み込めなかったフォルダーまたはファイルが { $n } 件あります。最初のもの: { $pasta }

## Problemas de um salvamento

problema-nomes-repetidos = 同じ名前が多すぎます
problema-criar-arquivo = 保存先にファイルを作成できませんでした: { $detalhe }
problema-leitura-parou = 読み込みが途中で止まりました: { $detalhe }
problema-origem-ilegivel = 元のファイルを読み込めませんでした: { $detalhe }
problema-gravacao-parou = 保存先への書き込みが途中で止まりました: { $detalhe }
problema-sha-gravado = 書き込んだファイルが読み込んだ内容と一致しません (ディスクの故障または容量不足?)
problema-sha-origem = コピー中にスマートフォン上でファイルが変わったか、コピーが異なる内容になりました。もう一度保存することをおすすめします
problema-pagina-conversa = 会話のページを作成できませんでした: { $detalhe }
problema-gravar-conversa = 会話を書き込めませんでした: { $detalhe }
problema-indice = 一覧を書き込めませんでした: { $detalhe }
problema-contatos = 連絡先を書き込めませんでした: { $detalhe }
problema-chamadas = 通話履歴を書き込めませんでした: { $detalhe }
problema-relatorio = このファイルを書き込めませんでした: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = 添付ファイルは保存されていません
html-sub-conversa = メッセージ { $n } 件 · { $aparelho } から Pelorin で保存
html-mensagens = メッセージ { $n } 件
html-conversas = 会話 { $n } 件

## Relatório

rel-titulo = レポート · { $aparelho }
rel-h1 = データ救出レポート
rel-periodo = { $inicio } から { $fim } まで · Pelorin { $versao }
rel-col-categoria = カテゴリ
rel-col-itens = 項目
rel-col-arquivos = ファイル
rel-col-tamanho = サイズ
rel-conferidos = { $n } 個のファイルを書き込み、書き込み後に SHA-256 で確認しました。
rel-conferidos-origem = そのうち { $n } 個は、スマートフォン上で計算した SHA-256 でも確認しました。
rel-sem-problemas = 問題はありません。すべて保存して確認しました。
rel-problemas = 問題
rel-avisos = 読み込み時の注意
rel-json = すべてのファイルの一覧と各ファイルの SHA-256 は relatorio.json にあります。

## Textos do aplicativo

app-sem-ferramentas = Google のツールはまだダウンロードされていません。
app-abrindo-backup = バックアップを開いています…
app-lendo-backup = バックアップを読み込んでいます…
app-nada-aberto = 何も開いていません。
app-escolha-categoria = カテゴリを 1 つ以上選んでください。
