# جمل البرنامج الخاصة بالفئات والأخطاء والتنبيهات والتقرير موجودة في celular.ftl وتُستخدم هنا أيضًا.
# ما بين الأقواس المعقوفة، مثل { $n }، متغيّر: لا تترجمه.
# النص بين نجمتين مزدوجتين، مثل **هذا**، يظهر بخط عريض.

## شريط العنوان

tb-so-leitura = للقراءة فقط · لا يُكتب أي شيء على الهاتف
tb-idioma = اللغة
tb-tema = المظهر الفاتح/الداكن
tb-minimizar = تصغير
tb-maximizar = تكبير
tb-fechar = إغلاق

## الأعداد

sem-data = بلا تاريخ
de-total = { $feitos } من { $total }
itens = العناصر: { $n }
duracao = { $min } د { $s } ث
qtd-fotos = الصور والفيديوهات: { $n }
qtd-mensagens = المحادثات: { $n }
qtd-whatsapp = العناصر: { $n }
qtd-contatos = جهات الاتصال: { $n }
qtd-chamadas = المكالمات: { $n }
qtd-gravacoes = التسجيلات: { $n }
qtd-arquivos = الملفات: { $n }

## الخطوات

rail-titulo = عملية الإنقاذ
rail-versao = الإصدار { $versao }
passo-fonte = مصدر القراءة
passo-analise = ما يمكن حفظه
passo-salvar = مكان الحفظ
passo-pronto = تم
passo-fonte-iphone = نسخة احتياطية من iPhone
passo-fonte-android = Android عبر الكابل
passo-fonte-pasta = بطاقة أو مجلد
passo-lendo = جارٍ القراءة…
passo-erro-leitura = تعذّرت القراءة
passo-em-andamento = قيد التنفيذ
passo-erro-salvar = لم ينجح الحفظ
passo-escolha-destino = اختر مكان الحفظ
passo-n = الخطوة { $n } من 4
origem = المصدر
origem-dica = يُفتح الهاتف والنسخة الاحتياطية للقراءة فقط
origem-so-leitura = للقراءة فقط، لا يُغيَّر أبدًا

## عام

cancelar = إلغاء
voltar = رجوع
tentar-de-novo = إعادة المحاولة

## شاشة المصدر

fonte-titulo = من أين سنحفظ؟
fonte-lead = التطبيق يقرأ فقط: لا يُكتب أي شيء على الهاتف ولا في النسخة الاحتياطية. ترى كل ما يمكن حفظه قبل أن تقرّر.
fonte-rodape = يبقى كل شيء على حاسوبك. لا يُرسَل شيء إلى الإنترنت.
fonte-seguir = عرض ما يمكن حفظه
aba-iphone = iPhone أو iPad
aba-iphone-sub = من نسخة احتياطية على الحاسوب
aba-android = Android
aba-android-sub = عبر كابل USB
aba-pasta = بطاقة أو مجلد
aba-pasta-sub = بطاقة SD أو ذاكرة USB أو نسخة من الهاتف
iphone-escolher-pasta = اختر مجلد النسخة الاحتياطية لجهاز iPhone
iphone-procurando = جارٍ البحث عن نسخ احتياطية على هذا الحاسوب…
iphone-vazio-titulo = لا توجد نسخة احتياطية من iPhone على هذا الحاسوب
iphone-vazio-texto = لا يسمح iPhone للبرامج بقراءة الجهاز مباشرة: الطريق هو نسخة احتياطية، وهي مجانية. يبحث التطبيق عن النسخ الاحتياطية في { "~/Library/Application Support/MobileSync/Backup" }. في Linux تُصنع النسخة الاحتياطية بالأداة idevicebackup2 (الحزمة libimobiledevice-utils في Debian): بعد توصيل iPhone بالكابل والضغط على «الوثوق»، شغّل { "idevicebackup2 backup --full" } متبوعًا بمجلد. إن كان مجلدًا آخر، فاختر عبر «اختيار مجلد نسخة احتياطية آخر» المجلد الذي تُنشئه الأداة داخله ويحمل اسمه معرّف iPhone.
iphone-ver-passos = عرض الخطوات
iphone-backups = النسخ الاحتياطية
iphone-backup-de = نسخة احتياطية بتاريخ { $data }
iphone-data-desconhecida = تاريخ غير معروف
iphone-criptografado = مشفّرة
iphone-incompleto = غير مكتملة
iphone-senha = كلمة سر النسخة الاحتياطية
iphone-senha-dica = كلمة السر التي اخترتها عند تفعيل التشفير
iphone-senha-nota = هذه كلمة سر النسخة الاحتياطية، وليست رمز iPhone. لا يحفظ التطبيق كلمة السر ولا يرسلها. بدونها لا يمكن فتح نسخة احتياطية مشفّرة.
iphone-outra-pasta = اختيار مجلد نسخة احتياطية آخر
iphone-como-backup = كيفية إنشاء نسخة احتياطية جديدة
android-antes-titulo = قبل الاستخدام الأول مع Android
android-antes-texto = للتواصل مع الهاتف عبر الكابل، يستخدم التطبيق أدوات Google الرسمية (Android SDK Platform-Tools، نحو 7 ميغابايت). لا تأتي مع برنامج التثبيت: تُنزَّل مباشرة من خوادم Google مرة واحدة فقط.
android-concordo = أوافق على تنزيل أدوات Google.
android-concordo-termos = يخضع التنزيل لشروط Google
android-concordo-fim = ؛ ولا تُرسَل أي بيانات خاصة بي.
android-baixar = التنزيل من Google
android-celulares = الهواتف
android-procurando = جارٍ البحث عن الهاتف…
android-procurando-sub = صِل الكابل واتبع الخطوات أدناه.
android-pronto = جاهز
android-permitir = اضغط «السماح» على الهاتف
android-sem-resposta = لا استجابة: افصل الكابل ثم صِله مجددًا
android-sem-permissao = لا إذن بالوصول
android-sem-permissao-nota = لا يمنح النظام هذا البرنامج إذنًا بالوصول إلى الهاتف عبر USB. في Linux يُمنح هذا الإذن عادةً بإضافة مستخدمك إلى مجموعة **plugdev** وتثبيت قاعدة udev الخاصة بالشركة المصنّعة للهاتف؛ بعد ذلك سجّل الخروج ثم ادخل من جديد، وافصل الكابل ثم صِله مجددًا.
android-preparar = كيفية تجهيز الهاتف (مرة واحدة فقط)
android-passo-1 = في **الإعدادات › حول الهاتف**، اضغط 7 مرات على **رقم الإصدار** (في بعض الأجهزة يوجد ضمن «معلومات البرنامج»).
android-passo-2 = ارجع وافتح **خيارات المطوّر**. فعّل **تصحيح أخطاء USB**.
android-passo-3 = صِل الكابل بالحاسوب (كابل بيانات، لا كابل شحن فقط) وافتح قفل الهاتف.
android-passo-4 = عند سؤال «السماح بتصحيح أخطاء USB؟»، اختر «السماح دائمًا» ثم اضغط **السماح**.
android-tela-quebrada-nota = الشاشة مكسورة؟ يمكنك استخدام فأرة مع محوّل OTG. بعد الإنقاذ يمكنك إيقاف تصحيح أخطاء USB من الخيارات نفسها.
android-procurar = البحث مجددًا
android-guia-tela = شاشة مكسورة
android-guia-pc = الحاسوب لا يتعرّف على الهاتف
pasta-titulo = بطاقة ذاكرة أو ذاكرة USB أو مجلد
pasta-texto = يفرز التطبيق الصور والفيديوهات ومقاطع واتساب الصوتية والمستندات، وينظّمها حسب الشهر، ويعيد الاسم الأصلي لما كان في سلة مهملات Android. أما الصور المحذوفة من البطاقة فهي من اختصاص Corvane، الذي يبحث عن الملفات المحذوفة في البطاقات والأقراص.
pasta-escolher = اختيار البطاقة أو المجلد
pasta-escolher-outra = اختيار غيره

## شاشة التحليل

lendo-titulo = جارٍ قراءة الهاتف
lendo-nota = للقراءة فقط: لا يُغيَّر أي شيء. قد تستغرق الهواتف التي فيها صور كثيرة بضع دقائق.
erro-leitura-titulo = تعذّرت القراءة
erro-leitura-adb = تأكد أن الهاتف ما زال مفتوح القفل وأن الكابل موصول. إذا سأل الهاتف مجددًا، اضغط «السماح».
analise-backup-de = نسخة احتياطية بتاريخ { $data }
analise-titulo = هذا ما يمكن حفظه
analise-vazia = لم أجد شيئًا لحفظه
analise-vazia-nota = تأكد أنك اخترت النسخة الاحتياطية أو المجلد الصحيح. قد لا تحتوي نسخة قديمة جدًا أو فارغة على صور ولا محادثات.
analise-salvar-cat = حفظ { $categoria }
analise-na-lixeira = في سلة المهملات: { $n }
analise-outro-celular = هاتف آخر
analise-marcados = العناصر المحددة: { $n }
analise-seguir = اختيار مكان الحفظ
previa = معاينة
previa-mais = عرض المزيد
previa-lixeira = المهملات
previa-mensagens = الرسائل: { $n }
previa-anexos = المرفقات: { $n }

## شاشة الحفظ

salvar-titulo = أين نحفظ؟
salvar-salvando = جارٍ الحفظ على حاسوبك
salvar-lead = يذهب كل شيء إلى مجلد جديد باسم الجهاز والتاريخ. لا يُستبدل أي شيء، ويُتحقَّق من كل ملف بعد كتابته.
salvar-destino = مجلد الحفظ
salvar-escolher = اختيار مكان الحفظ
salvar-trocar = تغيير
salvar-espaco = تحتاج إلى مساحة تقارب { $tamanho }. القرص الخارجي فكرة جيدة للاحتفاظ بنسخة ثانية.
salvar-como-conversas = تصبح كل محادثة صفحة تُفتح في المتصفح، مع الصور والمقاطع الصوتية بجانبها
salvar-como-contatos = ‏{ $contatos }.vcf (يُفتح في Outlook وGoogle والهواتف) وجدول بيانات
salvar-como-chamadas = جدول بيانات { $chamadas }.csv
salvar-como-fotos = منظّمة حسب الشهر
salvar-como-outros = في مجلد الفئة
salvar-comecando = جارٍ البدء…
salvar-tudo = حفظ الكل

## شاشة التقرير

pronto-titulo = حُفظ كل شيء على حاسوبك
pronto-com-avisos = تم الحفظ، مع بعض التنبيهات
pronto-lead = العناصر: { $itens }، والملفات: { $arquivos } ({ $tamanho })، وتم التحقق من كل منها بـ SHA-256 بعد الكتابة.
pronto-pasta = مجلد الإنقاذ
pronto-abrir-pasta = فتح المجلد
pronto-ver-relatorio = عرض التقرير
pronto-atencao = ما يحتاج إلى انتباه
pronto-segunda-copia = احتفظ بنسخة ثانية من هذا المجلد على قرص خارجي أو في السحابة. نسخة واحدة على حاسوب واحد قد تضيع.
pronto-outro-celular = إنقاذ هاتف آخر

## بيانات المثال (في العرض التوضيحي فقط، خارج البرنامج)

ex-aparelho-iphone = iPhone سارة
ex-aparelho-ipad = iPad ليلى
ex-gravacao = تسجيل
ex-problema = توقف الملف عن الاستجابة في منتصف النسخ
ex-contatos = سارة أحمد|باسم خليل|كريم يوسف|دينا حسن|إيمان علي|فادي سليم|غادة منصور
ex-conversas = العائلة|العمل|أمي|كرة الخميس|الجيران
ex-trechos = سأصل الساعة 8، انتظرني عند البوابة|أرسلت الملف بالبريد|إلى اللقاء يوم الأحد!|من سيحضر الكرة؟|تعود المياه الساعة 2 ظهرًا
