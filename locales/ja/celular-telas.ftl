# カテゴリ、エラー、警告、レポートに関するプログラムの文は celular.ftl にあり、ここでも使われます。
# { $n } のように波かっこで囲まれた部分は変数です。翻訳しないでください。
# **これ** のように二重のアスタリスクで囲まれたテキストは太字で表示されます。

## タイトルバー

tb-so-leitura = 読み取り専用 · スマートフォンには何も書き込みません
tb-idioma = 言語
tb-tema = ライト/ダークテーマ
tb-minimizar = 最小化
tb-maximizar = 最大化
tb-fechar = 閉じる

## 数

sem-data = 日付なし
de-total = { $feitos } / { $total }
itens = { $n } 件
duracao = { $min }分 { $s }秒
qtd-fotos = 写真・動画 { $n } 件
qtd-mensagens = 会話 { $n } 件
qtd-whatsapp = { $n } 件
qtd-contatos = 連絡先 { $n } 件
qtd-chamadas = 通話 { $n } 件
qtd-gravacoes = 録音 { $n } 件
qtd-arquivos = ファイル { $n } 件

## ステップ

rail-titulo = あなたのデータ救出
rail-versao = バージョン { $versao }
passo-fonte = 読み取り元
passo-analise = 保存できるもの
passo-salvar = 保存先
passo-pronto = 完了
passo-fonte-iphone = iPhone のバックアップ
passo-fonte-android = ケーブル接続の Android
passo-fonte-pasta = カードまたはフォルダ
passo-lendo = 読み取り中…
passo-erro-leitura = 読み取れませんでした
passo-em-andamento = 処理中
passo-erro-salvar = うまくいきませんでした
passo-escolha-destino = 保存先を選んでください
passo-n = ステップ { $n } / 4
origem = 読み取り元
origem-dica = スマートフォンとバックアップは読み取り専用で開きます
origem-so-leitura = 読み取り専用、変更しません

## 共通

cancelar = キャンセル
voltar = 戻る
tentar-de-novo = もう一度試す

## 読み取り元の画面

fonte-titulo = どこから保存しますか？
fonte-lead = このアプリは読み取るだけです。スマートフォンにもバックアップにも何も書き込みません。保存できるものをすべて確認してから決められます。
fonte-rodape = すべてあなたのコンピューターに残ります。インターネットには何も送りません。
fonte-seguir = 保存できるものを見る
aba-iphone = iPhone または iPad
aba-iphone-sub = PC で作ったバックアップから
aba-android = Android
aba-android-sub = USB ケーブルで
aba-pasta = カードまたはフォルダ
aba-pasta-sub = SD カード、USB メモリ、スマートフォンのコピー
iphone-escolher-pasta = iPhone のバックアップフォルダを選ぶ
iphone-procurando = このコンピューターのバックアップを探しています…
iphone-vazio-titulo = このコンピューターに iPhone のバックアップがありません
iphone-vazio-texto = iPhone はプログラムが本体を直接読むことを許可していません。方法はバックアップで、無料です。このアプリは { "~/Library/Application Support/MobileSync/Backup" } でバックアップを探します。Linux では idevicebackup2（Debian パッケージ libimobiledevice-utils）でバックアップします。iPhone をケーブルでつないで「信頼」をタップし、{ "idevicebackup2 backup --full" } に続けてフォルダを指定して実行します。別のフォルダにした場合は、「別のバックアップフォルダを選ぶ」で、その中に作られた iPhone の識別子の名前のフォルダを選んでください。
iphone-ver-passos = 手順を見る
iphone-backups = バックアップ
iphone-backup-de = { $data } のバックアップ
iphone-data-desconhecida = 日付不明
iphone-criptografado = 暗号化
iphone-incompleto = 不完全
iphone-senha = バックアップのパスワード
iphone-senha-dica = 暗号化を有効にしたときに決めたパスワード
iphone-senha-nota = iPhone のパスコードではなく、バックアップのパスワードです。アプリはパスワードを保存も送信もしません。パスワードがないと、暗号化されたバックアップは開けません。
iphone-outra-pasta = 別のバックアップフォルダを選ぶ
iphone-como-backup = 新しいバックアップの作り方
android-antes-titulo = Android を初めて使う前に
android-antes-texto = ケーブルでスマートフォンとやり取りするために、アプリは Google の公式ツール（Android SDK Platform-Tools、約 7 MB）を使います。インストーラーには含まれておらず、Google のサーバーから一度だけ直接ダウンロードします。
android-concordo = Google のツールをダウンロードすることに同意します。
android-concordo-termos = ダウンロードには Google の規約が適用されます
android-concordo-fim = 。私のデータは一切送信されません。
android-baixar = Google からダウンロード
android-celulares = スマートフォン
android-procurando = スマートフォンを探しています…
android-procurando-sub = ケーブルをつないで、下の手順に従ってください。
android-pronto = 準備完了
android-permitir = スマートフォンで「許可」をタップ
android-sem-resposta = 応答なし：ケーブルを抜き差ししてください
android-sem-permissao = アクセス権限なし
android-sem-permissao-nota = システムがこのプログラムに USB 経由でのスマートフォンへのアクセスを許可していません。Linux では通常、ユーザーを **plugdev** グループに追加し、スマートフォンのメーカーの udev ルールをインストールすると許可されます。その後、いったんログアウトしてログインし直し、ケーブルを抜き差ししてください。
android-preparar = スマートフォンの準備（最初の一度だけ）
android-passo-1 = **設定 › デバイス情報** で **ビルド番号** を 7 回タップします（機種によっては「ソフトウェア情報」の中にあります）。
android-passo-2 = 戻って **開発者向けオプション** を開き、**USB デバッグ** をオンにします。
android-passo-3 = ケーブル（充電専用ではなくデータ通信用）を PC につなぎ、スマートフォンのロックを解除します。
android-passo-4 = 「USB デバッグを許可しますか？」と表示されたら「常に許可」にチェックを入れ、**許可** をタップします。
android-tela-quebrada-nota = 画面が割れていますか？ OTG アダプターでマウスを使えます。救出のあと、同じオプションで USB デバッグをオフにできます。
android-procurar = もう一度探す
android-guia-tela = 画面が割れている
android-guia-pc = PC がスマートフォンを認識しない
pasta-titulo = メモリーカード、USB メモリ、フォルダ
pasta-texto = アプリは写真、動画、WhatsApp の音声、文書を分け、月ごとに整理し、Android のゴミ箱にあったものには元の名前を戻します。カードから削除された写真は、カードやディスクの削除ファイルを探す Corvane の担当です。
pasta-escolher = カードまたはフォルダを選ぶ
pasta-escolher-outra = 別のものを選ぶ

## 分析の画面

lendo-titulo = スマートフォンを読み取っています
lendo-nota = 読み取り専用です。何も変更しません。写真が多いスマートフォンでは数分かかることがあります。
erro-leitura-titulo = 読み取れませんでした
erro-leitura-adb = スマートフォンのロックが解除されたままで、ケーブルがつながっているか確認してください。もう一度たずねられたら「許可」をタップしてください。
analise-backup-de = { $data } のバックアップ
analise-titulo = 保存できるのはこちらです
analise-vazia = 保存できるものが見つかりませんでした
analise-vazia-nota = 正しいバックアップまたはフォルダを選んだか確認してください。とても古いバックアップや空のバックアップには、写真も会話もないことがあります。
analise-salvar-cat = { $categoria } を保存
analise-na-lixeira = ゴミ箱に { $n } 件
analise-outro-celular = 別のスマートフォン
analise-marcados = { $n } 件を選択中
analise-seguir = 保存先を選ぶ
previa = プレビュー
previa-mais = さらに表示
previa-lixeira = ゴミ箱
previa-mensagens = メッセージ { $n } 件
previa-anexos = 添付 { $n } 件

## 保存の画面

salvar-titulo = どこに保存しますか？
salvar-salvando = PC に保存しています
salvar-lead = すべて、機器の名前と日付の付いた新しいフォルダに入ります。上書きは一切せず、各ファイルは書き込み後に確認します。
salvar-destino = 保存先フォルダ
salvar-escolher = 保存先を選ぶ
salvar-trocar = 変更
salvar-espaco = 約 { $tamanho } の空き容量が必要です。2 つめのコピーを残すには外付けドライブがおすすめです。
salvar-como-conversas = 会話ごとにブラウザーで開けるページになり、写真や音声も並べて表示されます
salvar-como-contatos = { $contatos }.vcf（Outlook、Google、スマートフォンで開けます）と表計算シート
salvar-como-chamadas = 表計算シート { $chamadas }.csv
salvar-como-fotos = 月ごとに整理
salvar-como-outros = カテゴリのフォルダに保存
salvar-comecando = 開始しています…
salvar-tudo = すべて保存

## レポートの画面

pronto-titulo = すべて PC に保存しました
pronto-com-avisos = 保存しました（いくつか注意があります）
pronto-lead = { $itens } 件の項目と { $arquivos } 個のファイル（{ $tamanho }）。どれも書き込み後に SHA-256 で確認しました。
pronto-pasta = 救出フォルダ
pronto-abrir-pasta = フォルダを開く
pronto-ver-relatorio = レポートを見る
pronto-atencao = 確認が必要なもの
pronto-segunda-copia = このフォルダの 2 つめのコピーを外付けドライブかクラウドに保管してください。1 台のコンピューターに 1 つだけのコピーは、失われることがあります。
pronto-outro-celular = 別のスマートフォンを救出する

## サンプルデータ（デモのみ、プログラムの外で使用）

ex-aparelho-iphone = アンナの iPhone
ex-aparelho-ipad = ベアの iPad
ex-gravacao = 録音
ex-problema = コピーの途中でファイルが応答しなくなりました
ex-contatos = 佐藤 花子|鈴木 一郎|高橋 美咲|田中 健太|伊藤 さくら|渡辺 大輔|山本 由美
ex-conversas = 家族|仕事|お母さん|木曜のサッカー|マンション管理組合
ex-trechos = 8時に着くから門で待っててね|メールでファイルを送りました|また日曜日に！|ボールは誰が持ってくる？|水は14時に戻ります
